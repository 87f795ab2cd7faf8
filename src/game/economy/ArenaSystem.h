// ArenaSystem: picks the level's play-field backdrop before the first frame.
//
//   "HardLevel" = 1 -> `HardLevel`, else `SimpleLevel` (which the scene may also set itself)
//   SimpleLevel      -> `SimpleArena` below level 36, `HarderArenaAfter35Lvl` from 36 on
//   HardLevel        -> `HardLevelArena` below level 36, `HarderArenaAfter35Lvl` from 36 on, and every
//                       object of `HardLevelThings`
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <vector>

class ArenaSystem final : public engine::Component {
public:
    bool SimpleLevel { false };
    bool HardLevel { false };
    engine::Ref<engine::GameObject> SimpleArena, HardLevelArena, HarderArenaAfter35Lvl;
    std::vector<engine::Ref<engine::GameObject>> HardLevelThings;

    void start() override;
};
