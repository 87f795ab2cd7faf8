// Physics: the World's trigger pass, queries and pointer picking.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class World;

class Physics {
public:
    explicit Physics(World& world)
        : m_world(world)
    {
    }
    // The overlap pass of one physics step, after every fixedUpdate of that step.
    void step();
    GameObject* pick(glm::vec2 screenPoint);

private:
    World& m_world;
};

}
