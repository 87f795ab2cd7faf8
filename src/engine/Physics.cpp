// Temporary: replaced by the trigger pass, queries and picking.
#include "Physics.h"

namespace engine {

struct Physics::State { };

Physics::Physics(World& world)
    : m_world(world)
    , m_state(new State)
{
}
Physics::~Physics() { delete m_state; }
void Physics::step() { }
GameObject* Physics::pick(glm::vec2) { return nullptr; }
bool Physics::raycast(const Ray&, float, RaycastHit&, std::uint32_t, bool) { return false; }
std::vector<Collider*> Physics::overlapSphere(const glm::vec3&, float, std::uint32_t, bool) { return {}; }
void Physics::addCollider(Collider&) { }
void Physics::removeCollider(Collider&) { }
std::size_t Physics::colliderCount() const { return 0; }
std::size_t Physics::pairCount() const { return 0; }

}
