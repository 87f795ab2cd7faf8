// creatives: a switch for recording advertising footage: when `isActive` is set, the level number is stored
// as -1 and the main arena is hidden, before the first frame. Off in normal play.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class creatives final : public engine::Component {
public:
    engine::Setting<bool> isActive;
    engine::Link<engine::GameObject> MainArena;

    static auto links()
    {
        using T = creatives;
        return engine::links(engine::setting("isActive", &T::isActive, false),
            engine::required("MainArena", &T::MainArena));
    }

    void start() override;
};
