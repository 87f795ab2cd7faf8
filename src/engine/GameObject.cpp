/*
 * Builds a scene node and passes renames, activation and new components to its World, which does
 * the actual work.
 */
#include "GameObject.h"

#include "World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Object(world.m_handles)
    , m_world(world)
    , m_transform(*this)
    , m_name(std::move(name))
{
}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name)
{
    // Setting the current name again never reaches the World.
    if (name != m_name)
        m_world.renameObject(*this, std::move(name));
}

void GameObject::setActive(bool active)
{
    m_world.setObjectActive(*this, active);
}

void GameObject::attach(std::unique_ptr<Component> component)
{
    m_world.attachComponent(*this, std::move(component));
}

}
