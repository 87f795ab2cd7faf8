/*
 * Converts between Euler angles and quaternions and moves, blends, wraps and compares values. The
 * stepping functions return the target itself once it is within reach, so repeated calls end
 * exactly there instead of circling it. rotateTowards builds on angleDegrees and slerpClamped, and
 * pingPong on repeat.
 */
#include "MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat eulerDegrees(const glm::vec3& degrees)
{
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0))
        * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 toEulerDegrees(const glm::quat& rotation)
{
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m = Ry * Rx * Rz; column-major, m[col][row].
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near 90 degrees of pitch, yaw and roll turn about the same axis and the usual atan2
    // arguments shrink towards zero. The other branch gives the whole turn to yaw and sets roll to
    // 0.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0)
            d += 360.0f;
        // Rounding can turn 0 into -0.0001, which wraps to 359.9999; this brings it back to 0.
        return d >= 359.9995f ? 0.0f : d;
    };
    return { wrap(x), wrap(y), wrap(z) };
}

float moveTowards(float current, float target, float maxDelta)
{
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance)
{
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

float lerpClamped(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t)
{
    // q and -q are the same rotation, so flipping b on a negative dot product takes the shorter
    // arc.
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, std::clamp(t, 0.0f, 1.0f)));
}

float angleDegrees(const glm::quat& a, const glm::quat& b)
{
    // The min keeps rounding from pushing acos out of its domain, which would give NaN.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat rotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees)
{
    float angle = angleDegrees(a, b);
    if (angle <= maxDegrees || angle == 0.0f)
        return b;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return slerpClamped(a, b, maxDegrees / angle);
}

float repeat(float t, float length)
{
    // floor rounds down, so negative t wraps too: repeat(-1, 3) is -1 + 3 = 2.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length)
{
    t = repeat(t, length * 2.0f);
    // pingPong(5, 3) is 3 - |5 - 3| = 1, on the way back down.
    return length - std::abs(t - length);
}

bool approximately(float a, float b)
{
    // The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below, so values near zero
    // can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

}
