// Rotate: spins the object each frame by `speed` degrees about its own y axis (its own z axis with
// `Rotate2D`, for flat screen pieces). The step is per frame, not per second.
#pragma once

#include "engine/Component.h"

class Rotate final : public engine::Component {
public:
    float speed { 0 };
    bool Rotate2D { false };

    void update() override;
};
