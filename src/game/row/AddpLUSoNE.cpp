/*
 * Settles where the extra slot stands, then registers the slot and its marker with SlotControl.
 * The order matters: moveLocksPast() may move the marker, the slot is then put on the marker, and
 * addSlot() gets both at their final positions. On a repeated call the slot is already in the row,
 * so nothing is moved a second time.
 */
#include "game/row/AddpLUSoNE.h"

#include "game/row/Slot.h"
#include "game/row/Locked.h"
#include "game/row/SlotControl.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <limits>
#include <vector>

AddpLUSoNE::AddpLUSoNE()
{
    expose("addToIT", &AddpLUSoNE::addToIT);
}

void AddpLUSoNE::addToIT()
{
    Slot* seventh = slot7.get();
    engine::GameObject* marker = Position7.get();
    if (!seventh || !marker) {
        engine::Log::warning("Slot7 or Position7 is not assigned.");
        return;
    }
    SlotControl* control = slotControl.get();
    if (!control)
        return;
    // The scene may reveal the slot twice (an animation replayed); the row still gains one place only.
    const bool already = std::any_of(control->slots.begin(), control->slots.end(), [&](const engine::Ref<Slot>& s) { return s.get() == seventh; });
    if (!already) {
        moveLocksPast(*control, *marker);
        seventh->transform().setPosition(marker->transform().position());
    }
    control->addSlot(*seventh, *marker);
}

void AddpLUSoNE::moveLocksPast(SlotControl& control, engine::GameObject& marker)
{
    // Starting from minus infinity, a row with no positions counts each lock left of the marker as
    // lying past the open places.
    float lastOpen = -std::numeric_limits<float>::infinity();
    for (const auto& position : control.positions) {
        if (position)
            lastOpen = std::max(lastOpen, position->transform().position().x);
    }
    const float extra = marker.transform().position().x;
    std::vector<Locked*> between;
    for (Locked* lock : world().findObjectsOfType<Locked>()) {
        engine::GameObject* place = lock->position.get();
        const float x = place ? place->transform().position().x : extra;
        // Both bounds are strict, so locks beyond the marker stay where they are. A lock without a
        // place or a slot is left out, because the moves below dereference both.
        if (place && lock->slot && x > lastOpen && x < extra)
            between.push_back(lock);
    }
    if (between.empty())
        return;
    std::sort(between.begin(), between.end(), [](Locked* a, Locked* b) { return a->position->transform().position().x < b->position->transform().position().x; });
    // The places from the first lock's to the seventh's, each lock one place on. A lock, its slot and its
    // marker move together, so no lock meets another slot.
    std::vector<glm::vec3> places;
    for (Locked* lock : between)
        places.push_back(lock->position->transform().position());
    // With the last open place at x 5, locks at 6 and 7 and the marker at 8, the list is 6, 7, 8:
    // the marker takes 6 and the locks go to 7 and 8. The positions are copied before anything
    // moves, since each move overwrites a place that is still needed. The list is one longer than
    // the locks, which keeps i + 1 in range.
    places.push_back(marker.transform().position());
    marker.transform().setPosition(places.front());
    for (std::size_t i = 0; i < between.size(); ++i) {
        Locked& lock = *between[i];
        const glm::vec3& to = places[i + 1];
        lock.transform().setPosition(to);
        lock.position->transform().setPosition(to);
        lock.slot->transform().setPosition(to);
    }
}
