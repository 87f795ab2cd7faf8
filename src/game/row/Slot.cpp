#include "game/row/Slot.h"

#include "game/level/GameManager.h"

#include "engine/World.h"

void Slot::ResetSlot()
{
    used = false;
    usedByColor.clear();
    whoUsingIt.reset();
    placed = false;
    merginNow = false;
}

void Slot::onEnable()
{
    // The capacity counts places, not activations: a slot hidden and shown again is still one place.
    if (Punch || m_addedToCapacity)
        return;
    m_addedToCapacity = true;
    if (GameManager* manager = gameManager.get())
        manager->slotsLeft += 1;
}

void Slot::onTriggerEnter(engine::Collider& other)
{
    if (!Punch || !other.gameObject().compareTag("Spring"))
        return;
    engine::Transform* parent = other.gameObject().transform().parent();
    if (!parent)
        return;
    engine::GameObject& springRoot = parent->gameObject();
    // A spring end that reaches the punch slot twice (its travel and the delayed repeat) is cleared once.
    if (!springRoot.activeSelf())
        return;
    springRoot.setActive(false);
    if (GameManager* manager = gameManager.get())
        manager->Merged += 1;
}
