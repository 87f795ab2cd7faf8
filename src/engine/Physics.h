// Physics: the World's trigger pass, overlap queries, raycasts and pointer picking.
//
// Only trigger pairs are tracked: every enabled collider on an active object takes part, and a pair is
// reported when at least one side is a trigger. The pass runs once per physics step after fixedUpdate;
// callbacks go to every component on both objects (disabled ones too, not inactive objects) in a fixed
// order, and changes they make to colliders are applied after the pass.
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
    // ignore-raycast layer and disabled colliders; nullptr when nothing is hit.
    GameObject* pick(glm::vec2 screenPoint);
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = LayerMask::All, bool hitTriggers = true);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = LayerMask::All, bool hitTriggers = true);

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    std::size_t colliderCount() const;
    std::size_t pairCount() const;

private:
    struct State;
    World& m_world;
    State* m_state;
};

}
