/*
 * Looks through the active objects for a component that could answer a tap, and stops caring at
 * the first one found.
 */
#include "TapReadiness.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"

namespace frontend {

bool acceptsTaps(const engine::World& world)
{
    bool found = false;
    world.visitActive([&found](engine::GameObject& object) {
        for (const auto& owned : object.components()) {
            engine::Component* c = owned.get();
            // A component that is disabled or on its way out cannot take the tap.
            if (!c->enabled() || c->isDestroying())
                continue;
            if (auto* button = engine::componentAs<engine::UiButton>(c); button && button->interactable)
                found = true;
            if (auto* collider = dynamic_cast<engine::Collider*>(c); collider && !collider->isTrigger()
                && object.layer() != engine::Layers::IgnoreRaycast)
                found = true;
        }
        // The flag never returns to false, so visiting further objects cannot change the answer.
        return !found;
    });
    return found;
}

}
