// SameAsPointB: each physics step, snaps the object's yaw to one of a few headings towards its target.
//
// With d = target − own position: mostly along z (|dx| ≤ |dz|): 90 when dz > 0, else 270. Mostly along x:
// 180 when dx > 0; else −(directionAngleOffset + frontLeftOffset) when dz > 0, backLeftOffset −
// (360 − directionAngleOffset) when dz < 0, 0 when dz = 0. In the shop (`inShop`) the component removes itself
// 0.5 s after it starts. `rotationSpeed`, `frontRightOffset` and `backRightOffset` are kept for the scenes
// that set them; no rule reads them.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class SameAsPointB final : public engine::Component {
public:
    engine::Link<engine::GameObject> target;

    static auto links()
    {
        using T = SameAsPointB;
        return engine::links(engine::optional("target", &T::target));
    }

    float directionAngleOffset { 45 };
    float frontLeftOffset { 0 };
    float backLeftOffset { 0 };
    float frontRightOffset { 0 };
    float backRightOffset { 0 };
    float rotationSpeed { 5 };
    bool inShop { false };

    static float yawTowards(float dx, float dz, float directionAngleOffset, float frontLeftOffset, float backLeftOffset);

    void start() override;
    void fixedUpdate() override;

private:
    engine::Routine removeSoon();
};
