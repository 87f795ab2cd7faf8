// MathUtil: the vector and rotation conventions the game's numbers are written in.
//
// Positions are in metres with +Y up and +Z forward. Euler angles are in degrees and compose as in the scene
// editor the values come from: roll about Z first, then pitch about X, then yaw about Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat eulerDegrees(const glm::vec3& degrees);
inline glm::quat eulerDegrees(float x, float y, float z) { return eulerDegrees({ x, y, z }); }
// The inverse of eulerDegrees, each angle in [0, 360).
glm::vec3 toEulerDegrees(const glm::quat& rotation);

float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float lerpClamped(float a, float b, float t);
glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t);
// Shortest-path spherical interpolation with t clamped to [0, 1].
glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t);
// Turns from a towards b by at most maxDegrees.
glm::quat rotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees);
float angleDegrees(const glm::quat& a, const glm::quat& b);
// Repeats t over [0, length).
float repeat(float t, float length);
float pingPong(float t, float length);
bool approximately(float a, float b);

}
