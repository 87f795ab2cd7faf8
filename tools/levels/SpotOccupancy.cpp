/*
 * Keeps the list of "check" colliders up to date from the trigger's enter and exit events, holding
 * each one once.
 */
#include "SpotOccupancy.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace levels {

void SpotOccupancy::onTriggerEnter(engine::Collider& other)
{
    if (!other.gameObject().compareTag("check"))
        return;
    if (std::none_of(inside.begin(), inside.end(), [&](const auto& r) { return r.get() == &other; }))
        inside.emplace_back(other);
}

void SpotOccupancy::onTriggerExit(engine::Collider& other)
{
    // Handles whose collider is gone are dropped here too.
    std::erase_if(inside, [&](const auto& r) { return !r || r.get() == &other; });
}

}
