// Physics: the World's trigger pass, overlap queries, raycasts and pointer picking.
//
// Only trigger pairs are tracked: every enabled collider on an active object takes part, and a pair is
// reported when at least one side is a trigger (which pairs count: see Collider.h). The pass runs once per
// physics step after fixedUpdate, on the world boxes as they stand then. Enter comes on the first step of
// overlap, stay on each later one, exit on the first step without it; a pair that ends because a side was
// disabled, deactivated or destroyed ends silently.
//
// Callback order within a step: all exits, then all enters, then all stays; within each, pairs in the order
// their colliders were registered (the earlier-registered collider's pairs first). Each event goes to every
// component of the earlier-registered side's object, in component order, then to the other side's, each
// with the other collider as argument. Disabled components get them too, inactive objects do not.
// Enabling or disabling colliders inside a callback takes effect after the pass (a side disabled, deactivated
// or destroyed by an earlier callback gets no further callbacks in it); moving a collider counts from the
// next step. Queries are exact and walk every collider: they are for taps and occasional checks.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class World;
struct Ray;

namespace LayerMask {
inline constexpr std::uint32_t All = ~0u;
constexpr std::uint32_t of(int layer) { return 1u << static_cast<unsigned>(layer); }
}

struct RaycastHit {
    Collider* collider { nullptr };
    glm::vec3 point { 0 };
    float distance { 0 };
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The overlap pass of one physics step.
    void step();
    // The object whose collider the main camera's ray through the point hits first, skipping the
    // ignore-raycast layer and disabled colliders (triggers count); nullptr when nothing is hit.
    GameObject* pick(glm::vec2 screenPoint);
    // The nearest collider the ray enters within maxDistance; a collider the ray starts inside is not hit.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
    // Every collider touching the sphere, in registration order.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = LayerMask::All, bool hitTriggers = true);

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    std::size_t colliderCount() const;
    std::size_t pairCount() const;

private:
    struct State;
    void collectEvents();
    void dispatchEvents();
    void applyPending();

    World& m_world;
    State* m_state;
};

}
