#include "Physics.h"

namespace engine {

void Physics::step()
{
    (void)m_world;
}

GameObject* Physics::pick(glm::vec2)
{
    return nullptr;
}

}
