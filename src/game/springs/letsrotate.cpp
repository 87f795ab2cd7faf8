/*
 * Turns the object to one of four fixed yaws, and only while its target lies on a zero x or z
 * coordinate.
 */
#include "game/springs/letsrotate.h"

#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool letsrotate::approximatelyZero(float v)
{
    // The relative term stays below |v| itself, so the tiny constant decides: 0 passes, while
    // 0.001 fails against a limit of 1e-9.
    return std::abs(v) < std::max(1e-6f * std::abs(v), 8 * std::numeric_limits<float>::denorm_min());
}

std::optional<float> letsrotate::yawFor(const glm::vec3& p)
{
    // z is tested first, so a target at the origin gets yaw 0.
    if (approximatelyZero(p.z))
        return std::abs(p.x) <= std::abs(p.y) ? 0.0f : -180.0f;
    if (approximatelyZero(p.x))
        return p.z > 0 ? 90.0f : -90.0f;
    return std::nullopt;
}

void letsrotate::update()
{
    if (!targetTransform) {
        engine::Log::warning("Target transform is not assigned.");
        return;
    }
    if (auto yaw = yawFor(targetTransform->transform().position()))
        transform().setRotation(engine::eulerDegrees(0, *yaw, 0));
}
