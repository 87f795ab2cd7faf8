/*
 * Resolves the stored press handle, giving null once that object is destroyed.
 */
#include "Input.h"

#include "GameObject.h"

namespace engine {

GameObject* Input::pressedObject() const
{
    return static_cast<GameObject*>(HandleTable::resolve(m_pressed));
}

}
