// Rotate: spins the object each frame by `speed` degrees about its own y axis (its own z axis with
// `Rotate2D`, for flat screen pieces). The step is per frame, not per second.
#pragma once

#include "engine/Component.h"

class Rotate final : public engine::Component {
public:
    engine::Setting<float> speed;
    engine::Setting<bool> Rotate2D;

    static auto links()
    {
        using T = Rotate;
        return engine::links(engine::setting("speed", &T::speed, 0),
            engine::setting("Rotate2D", &T::Rotate2D, false));
    }

    void update() override;
};
