// letsrotate: each frame, points the object's yaw by where its target stands in the world.
//
// With the target at (x, y, z): z about 0 → yaw 0 when |x| ≤ |y|, else −180; else x about 0 → 90 when z > 0,
// else −90; otherwise the rotation is left alone. "About 0" is the engine's approximate comparison with 0
// (below 8 × the smallest positive float, in practice exactly 0 or a denormal). Without a target it warns
// "Target transform is not assigned." each frame and does nothing: the scene that leaves it unlinked says so
// for as long as it runs.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <optional>

class letsrotate final : public engine::Component {
public:
    engine::Link<engine::GameObject> targetTransform;

    static auto links()
    {
        using T = letsrotate;
        return engine::links(engine::optional("targetTransform", &T::targetTransform));
    }

    static bool approximatelyZero(float v);
    // The yaw for a target at `p`, or none when the rotation stays.
    static std::optional<float> yawFor(const glm::vec3& p);

    void update() override;
};
