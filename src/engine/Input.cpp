#include "Input.h"

#include "GameObject.h"

namespace engine {

void Input::pushPointerDownOn(GameObject& target)
{
    m_queue.push_back({ PointerPhase::Down, m_position, target.handle() });
}

void Input::pushPointerUpOn(GameObject& target)
{
    m_queue.push_back({ PointerPhase::Up, m_position, target.handle() });
}

GameObject* Input::pressedObject() const
{
    return static_cast<GameObject*>(HandleTable::resolve(m_pressed));
}

}
