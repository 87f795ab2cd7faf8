/*
 * Turns off the mesh renderer only; the object itself stays active.
 */
#include "game/menus/DisableOnStart.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

void DisableOnStart::awake()
{
    if (auto* renderer = gameObject().getComponent<engine::MeshRenderer>())
        renderer->setEnabled(false);
}
