/*
 * Registers each collider with its world's physics pass only while it is enabled, and works out
 * world-space bounds from the transform on every call, so a moved object needs no update here.
 */
#include "Collider.h"

#include "GameObject.h"
#include "OrientedBoxMath.h"
#include "Physics.h"
#include "World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The World calls these when the collider starts or stops counting: enable, object activation, destruction.
void Collider::onEnable()
{
    world().physics().addCollider(*this);
}

void Collider::onDisable()
{
    world().physics().removeCollider(*this);
}

int Collider::layer() const
{
    return gameObject().layer();
}

OrientedBox BoxCollider::worldBox() const
{
    return orientedBoxFromMatrix(transform().localToWorld(), m_center, m_size);
}

glm::vec3 SphereCollider::worldCenter() const
{
    return transform().transformPoint(m_center);
}

float SphereCollider::worldRadius() const
{
    glm::vec3 scale = glm::abs(transform().lossyScale());
    // Taking absolute values keeps the radius positive for mirrored objects: 0.5 under scale (1,
    // -3, 2) gives 1.5.
    return std::abs(m_radius) * std::max({ scale.x, scale.y, scale.z });
}

OrientedBox SphereCollider::worldBox() const
{
    // The axes stay at their world-aligned defaults, since turning a sphere changes nothing.
    OrientedBox box;
    box.center = worldCenter();
    box.halfExtents = glm::vec3(worldRadius());
    return box;
}

}
