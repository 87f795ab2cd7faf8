// Collider, BoxCollider, SphereCollider: the shapes the physics pass and picking see.
//
// A box is given by its centre and size in the object's local frame; the object's world matrix (rotation and
// non-uniform scale) turns it into an oriented box. Triggers report enter / stay / exit against every other
// collider they overlap; plain colliders only block rays and are picked. There are no rigid bodies.
// Disabling a collider, deactivating or destroying its object drops its pairs without an exit; moving it away
// sends the exit on the next physics step.
//
// Which pairs: any two colliders on different objects, one of them a trigger, whatever their places in the
// hierarchy. A spring's own volumes must see its own parts (its overlap checker sorts parts by spring, its
// merge detector sees its parent "B" and skips it), so parent-child and sibling pairs are reported like any
// other. Two colliders on the same object are one body and never form a pair.
#pragma once

#include "Component.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Physics;

struct OrientedBox {
    glm::vec3 center { 0 };
    glm::vec3 axes[3] { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }; // unit axes
    glm::vec3 halfExtents { 0.5f };
};

class Collider : public Component {
public:
    enum class Shape { Box, Sphere };
    // Lets the physics pass tell the shapes apart without a cast per collider per step.
    Shape shape() const { return m_shape; }
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger) { m_isTrigger = trigger; }
    const glm::vec3& center() const { return m_center; }
    void setCenter(const glm::vec3& center) { m_center = center; }

    // The collider's bounds in world space: an oriented box (a sphere reports its bounding box).
    virtual OrientedBox worldBox() const = 0;

    void onEnable() override;
    void onDisable() override;

    // The object's layer; queries and picking filter by it.
    int layer() const;

protected:
    explicit Collider(Shape shape)
        : m_shape(shape)
    {
    }
    glm::vec3 m_center { 0 };
    bool m_isTrigger { false };

private:
    friend class Physics;
    Shape m_shape;
    static constexpr std::uint32_t NotRegistered = ~0u;
    std::uint32_t m_physicsSlot { NotRegistered };
};

class BoxCollider final : public Collider {
public:
    BoxCollider()
        : Collider(Shape::Box)
    {
    }
    const glm::vec3& size() const { return m_size; }
    void setSize(const glm::vec3& size) { m_size = size; }
    OrientedBox worldBox() const override;

private:
    glm::vec3 m_size { 1 };
};

class SphereCollider final : public Collider {
public:
    SphereCollider()
        : Collider(Shape::Sphere)
    {
    }
    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    glm::vec3 worldCenter() const;
    // The radius times the largest scale on any axis, as the sphere stays a sphere.
    float worldRadius() const;
    OrientedBox worldBox() const override;

private:
    float m_radius { 0.5f };
};

}
