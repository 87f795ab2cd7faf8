// OrientedBoxMath: exact overlap and ray tests for oriented boxes and spheres, shared by the trigger pass,
// the queries and picking.
//
// Touching counts as overlapping (a shared face or edge is contact). Boxes come from a world matrix whose
// columns are orthogonal (rotation and per-axis scale); a sheared matrix (non-uniform scale above a rotated
// child) is squared up by Gram-Schmidt, so such a box is only approximately its drawn shape.
#pragma once

#include "Collider.h"

#include <glm/glm.hpp>

namespace engine {

struct Ray;

struct Aabb {
    glm::vec3 min { 0 };
    glm::vec3 max { 0 };
};

// The box of local centre and size placed by a local-to-world matrix.
OrientedBox orientedBoxFromMatrix(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
Aabb boundsOf(const OrientedBox& box);
// orientedBoxFromMatrix and boundsOf in one go, to the same bits: the trigger pass places every box every step.
void placeBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, OrientedBox& box, Aabb& bounds);
Aabb boundsOfSphere(const glm::vec3& center, float radius);
bool boundsOverlap(const Aabb& a, const Aabb& b);

// Separating axis test over the 15 axes: three face normals of each box and the nine edge cross products,
// after a quick accept when b's centre lies in a (the usual trigger case: a small box inside a volume).
bool boxesOverlap(const OrientedBox& a, const OrientedBox& b);
glm::vec3 closestPointInBox(const OrientedBox& box, const glm::vec3& point);
bool sphereOverlapsBox(const glm::vec3& center, float radius, const OrientedBox& box);
bool spheresOverlap(const glm::vec3& centerA, float radiusA, const glm::vec3& centerB, float radiusB);

// Distance along the ray to where it enters the shape, within [0, maxDistance]. A ray that starts inside
// the shape does not hit it, so a volume around the camera does not swallow every tap.
bool rayHitsBox(const Ray& ray, const OrientedBox& box, float maxDistance, float& distance);
bool rayHitsSphere(const Ray& ray, const glm::vec3& center, float radius, float maxDistance, float& distance);

}
