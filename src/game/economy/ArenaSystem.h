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
    engine::Link<engine::GameObject> SimpleArena;
    engine::Link<engine::GameObject> HardLevelArena;
    engine::Link<engine::GameObject> HarderArenaAfter35Lvl;
    engine::LinkList<engine::GameObject> HardLevelThings;

    static auto links()
    {
        using T = ArenaSystem;
        return engine::links(engine::optional("SimpleArena", &T::SimpleArena),
            engine::optional("HardLevelArena", &T::HardLevelArena),
            engine::optional("HarderArenaAfter35Lvl", &T::HarderArenaAfter35Lvl),
            engine::optional("HardLevelThings", &T::HardLevelThings));
    }

    void start() override;
};
