// creatives: a switch for recording advertising footage: when `isActive` is set, the level number is stored
// as -1 and the main arena is hidden, before the first frame. Off in normal play.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class creatives final : public engine::Component {
public:
    bool isActive { false };
    engine::Ref<engine::GameObject> MainArena;

    void start() override;
};
