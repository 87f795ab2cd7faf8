/*
 * Looks up the pressed object from its handle, null once destroyed, and this frame's keys by exact
 * spelling.
 */
#include "Input.h"

#include "GameObject.h"

namespace engine {

GameObject* Input::pressedObject() const
{
    return static_cast<GameObject*>(HandleTable::resolve(m_pressed));
}

bool Input::keyPressed(std::string_view spelled) const
{
    for (const KeyPress& key : m_keys)
        if (key.text() == spelled)
            return true;
    return false;
}

}
