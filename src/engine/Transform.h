// Transform: an object's place in the hierarchy and its pose.
//
// Local position, rotation and scale are relative to the parent; the world matrix is cached and made again
// only after a change above or at this node. The children keep their order (it is the scene order finds
// walk). Re-parenting can keep the world pose or the local one. Ownership of objects stays with the World;
// a Transform only links them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner)
        : m_owner(owner)
    {
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_owner; }

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalEulerAngles(const glm::vec3& degrees);
    void setLocalScale(const glm::vec3& scale);

    glm::vec3 position() const;
    // Kept, like the inverse, until the next change at or above this node; the same bits as composing the
    // chain of local rotations from this node up, which is how it is made.
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    const glm::mat4& localToWorld() const;
    // Goes up whenever the world matrix may have changed (a change at this node or above it), so whatever
    // was placed from the matrix can tell whether it is still current without rebuilding it.
    std::uint64_t version() const { return m_version; }
    // Kept until the next change at or above this node: the fifty parts of a spring placed in world space
    // each frame all solve against one parent.
    const glm::mat4& worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const { return glm::vec3(worldToLocal() * glm::vec4(world, 1)); }
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates about local axes, as the editor's "self" space does.
    void rotate(const glm::vec3& degrees);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = { 0, 1, 0 });

    Transform* parent() const { return m_parent; }
    // With keepWorldPose the object stays where it is on screen; without it the local values are kept.
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return m_children.size(); }
    Transform* child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Transform*>& children() const { return m_children; }
    // A direct child by name, or a path of names separated by '/'. Inactive children count; objects being
    // destroyed do not.
    Transform* find(std::string_view path) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class World;
    void markDirty();
    void detachFromParent();

    GameObject& m_owner;
    Transform* m_parent { nullptr };
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition { 0 };
    glm::quat m_localRotation { 1, 0, 0, 0 };
    glm::vec3 m_localScale { 1 };
    mutable glm::mat4 m_localToWorld { 1 };
    mutable bool m_dirty { false };
    mutable glm::mat4 m_worldToLocal { 1 };
    mutable glm::quat m_rotation { 1, 0, 0, 0 };
    mutable bool m_inverseKept { false }; // m_worldToLocal is the inverse of the clean matrix
    mutable bool m_rotationKept { false }; // m_rotation is rotation() of the clean node
    std::uint64_t m_version { 0 };
};

}
