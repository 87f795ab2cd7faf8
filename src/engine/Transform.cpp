#include "Transform.h"

#include "GameObject.h"
#include "MathUtil.h"
#include "World.h"

#include <algorithm>
#include <iterator>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::vec3 Transform::localEulerAngles() const
{
    return toEulerDegrees(m_localRotation);
}

// Setters that are handed the value the transform already holds change nothing: game code sets poses every
// frame whether they moved or not, and a matrix marked dirty for nothing re-places everything placed from it
// (children, colliders, drawn instances).
void Transform::setLocalPosition(const glm::vec3& position)
{
    if (position == m_localPosition)
        return;
    m_localPosition = position;
    markDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation)
{
    const glm::quat normalized = glm::normalize(rotation);
    if (normalized == m_localRotation)
        return;
    m_localRotation = normalized;
    markDirty();
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees)
{
    setLocalRotation(eulerDegrees(degrees));
}

void Transform::setLocalScale(const glm::vec3& scale)
{
    if (scale == m_localScale)
        return;
    m_localScale = scale;
    markDirty();
}

glm::vec3 Transform::position() const
{
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const
{
    if (m_rotationKept)
        return m_rotation;
    glm::quat result = m_localRotation;
    for (Transform* p = m_parent; p; p = p->m_parent)
        result = p->m_localRotation * result;
    // As for the inverse: a clean node is marked dirty by the next change at or above it, which drops this.
    localToWorld();
    m_rotation = result;
    m_rotationKept = true;
    return result;
}

glm::vec3 Transform::eulerAngles() const
{
    return toEulerDegrees(rotation());
}

// A per-axis product that ignores rotations between the levels.
glm::vec3 Transform::lossyScale() const
{
    glm::vec3 result = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent)
        result *= p->m_localScale;
    return result;
}

void Transform::setPosition(const glm::vec3& position)
{
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(position) : position);
}

void Transform::setRotation(const glm::quat& rotation)
{
    // World is parent * local, so local is inverse(parent) * world.
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * rotation : rotation);
}

void Transform::setEulerAngles(const glm::vec3& degrees)
{
    setRotation(eulerDegrees(degrees));
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    setPosition(position);
    setRotation(rotation);
}

const glm::mat4& Transform::localToWorld() const
{
    if (m_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation)
            * glm::scale(glm::mat4(1), m_localScale);
        m_localToWorld = m_parent ? m_parent->localToWorld() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

const glm::mat4& Transform::worldToLocal() const
{
    // Cleaning the matrix first means the next change here or above marks this node dirty, which drops the
    // inverse kept here.
    const glm::mat4& forward = localToWorld();
    if (!m_inverseKept) {
        m_worldToLocal = glm::inverse(forward);
        m_inverseKept = true;
    }
    return m_worldToLocal;
}

void Transform::rotate(const glm::vec3& degrees)
{
    setLocalRotation(m_localRotation * eulerDegrees(degrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp)
{
    glm::vec3 direction = target - position();
    // A target at the node's own position gives no direction to normalize; the rotation stays.
    if (glm::length(direction) < 1e-6f)
        return;
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::markDirty()
{
    // Only the clean-to-dirty step counts: a node already dirty has not been read since its last change, so
    // nothing placed from it can be holding the old matrix.
    if (m_dirty)
        return;
    m_dirty = true;
    m_inverseKept = false;
    m_rotationKept = false;
    ++m_version;
    for (Transform* c : m_children)
        c->markDirty();
}

void Transform::detachFromParent()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    // From the back: destruction takes children last first, and a search from the front made tearing down a
    // holder of many children quadratic.
    siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
    m_parent = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose)
{
    if (parent == m_parent)
        return;
    // Starts at the new parent itself, so parenting a node to itself is refused too; null skips
    // the walk and makes a root.
    for (Transform* p = parent; p; p = p->m_parent) {
        if (p == this)
            return; // would make a cycle
    }
    // Read before the relinking, since all three follow m_parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    m_owner.world().reparent(m_owner, parent);
    if (keepWorldPose) {
        glm::vec3 parentScale = m_parent ? m_parent->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 becomes local 3; an axis with a near-zero parent
        // scale takes the world value undivided.
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = std::abs(parentScale[i]) > 1e-6f ? worldScale[i] / parentScale[i] : worldScale[i];
        setRotation(worldRotation);
        setPosition(worldPosition);
    }
    // Needed when the local pose is kept, as no setter has run then.
    markDirty();
}

Transform* Transform::find(std::string_view path) const
{
    const Transform* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first live match is final: with two children "A", "A/B" searches only the first for
        // "B".
        for (Transform* c : node->m_children) {
            if (!c->m_owner.isDestroying() && c->m_owner.name() == part) {
                next = c;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view {} : path.substr(slash + 1);
    }
    // An empty path never leaves this node and gives null.
    return node == this ? nullptr : const_cast<Transform*>(node);
}

std::size_t Transform::siblingIndex() const
{
    if (!m_parent)
        return m_owner.world().rootIndex(m_owner);
    auto& siblings = m_parent->m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(std::size_t index)
{
    if (!m_parent) {
        m_owner.world().setRootIndex(m_owner, index);
        return;
    }
    auto& siblings = m_parent->m_children;
    // From the back: destruction takes children last first, and a search from the front made tearing down a
    // holder of many children quadratic.
    siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

void Transform::setAsLastSibling()
{
    // The cast gives the largest index, which the clamp turns into the end of a parent's list.
    setSiblingIndex(static_cast<std::size_t>(-1));
}

bool Transform::isChildOf(const Transform& ancestor) const
{
    // Starts at this node, so a node counts as a child of itself.
    for (const Transform* p = this; p; p = p->m_parent) {
        if (p == &ancestor)
            return true;
    }
    return false;
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

}
