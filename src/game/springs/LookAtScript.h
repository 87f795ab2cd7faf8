// LookAtScript: turns the object, every 0.1 s, part of the way towards facing its target across the ground
// (the height difference is ignored; a target closer than 0.1 m across the ground is not turned to).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class LookAtScript final : public engine::Component {
public:
    static constexpr float RepeatSeconds = 0.1f;

    engine::Link<engine::GameObject> target;

    static auto links()
    {
        using T = LookAtScript;
        return engine::links(engine::optional("target", &T::target));
    }

    float rotationSpeed { 5 };

    void start() override;

private:
    engine::Routine turn();
    void turnOnce();
};
