/*
 * Pairs the slot that enters the trigger with one of six marker objects looked up by name at
 * awake, then passes both to SlotControl::removeSlot. Checker has to run before removeFromIT,
 * which reads the marker that Checker leaves in `position`.
 */
#include "game/row/Locked.h"

#include "game/row/Slot.h"
#include "game/row/SlotControl.h"

#include "engine/World.h"

#include <algorithm>
#include <array>
#include <string>

void Locked::awake()
{
    if (engine::GameObject* arena = world().find("PartOfArena"))
        own(slotControl) = arena->getComponent<SlotControl>();
    pos1 = world().find("Pos1");
    pos2 = world().find("Pos2");
    pos3 = world().find("Pos3");
    pos4 = world().find("Pos4");
    pos5 = world().find("Pos5");
    pos6 = world().find("Pos6");
}

void Locked::onTriggerEnter(engine::Collider& other)
{
    Slot* touched = other.gameObject().getComponent<Slot>();
    if (!touched)
        return;
    slot = touched;
    Checker();
    removeFromIT();
    touched->used = true;
    touched->placed = true;
}

void Locked::Checker()
{
    // Cleared first so that a marker found for an earlier slot can't be removed when the new name
    // matches none.
    position.reset();
    Slot* current = slot.get();
    if (!current)
        return;
    const std::array<engine::Ref<engine::GameObject>*, 6> markers { &pos1, &pos2, &pos3, &pos4, &pos5, &pos6 };
    const std::string& name = current->gameObject().name();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // The loop counts from 0 and the names from 1: "MainPosition3" matches at i = 2 and picks
        // pos3.
        if (name == "MainPosition" + std::to_string(i + 1))
            position = *markers[i];
    }
}

void Locked::removeFromIT()
{
    SlotControl* control = slotControl.get();
    engine::GameObject* marker = position.get();
    Slot* current = slot.get();
    if (!control || !marker || !current)
        return;
    control->removeSlot(*current, *marker);
    current->used = true;
    current->locked = true;
}
