/*
 * Works out the used-slot count and the room for another spring from the slots' current flags, so
 * code that changes a flag needs no bookkeeping here. A physics-step timer and the component's own
 * listener refresh the count. The frame update serves the queue of waiting springs, and both it
 * and the room test ask waitsForPlace whether an entry still matters.
 */
#include "game/row/SlotManager.h"

#include "game/row/Slot.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"

#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <map>
#include <string>

SlotManager::SlotManager()
{
    // The exposed name has to match the string that Check passes to invoke.
    expose("delay", &SlotManager::delay);
    expose("CalculateUsedSlots", &SlotManager::CalculateUsedSlots);
}

SlotManager::Subscription SlotManager::subscribeSlotStateChanged(std::function<void()> listener)
{
    const Subscription id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void SlotManager::unsubscribeSlotStateChanged(Subscription id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void SlotManager::start()
{
    m_ownSubscription = subscribeSlotStateChanged([this] { CalculateUsedSlots(); });
    CalculateUsedSlots();
}

void SlotManager::onDestroy()
{
    // Ids start at 1, so 0 means that start has not subscribed yet and there is nothing to remove.
    if (m_ownSubscription != 0)
        unsubscribeSlotStateChanged(m_ownSubscription);
    m_ownSubscription = 0;
}

void SlotManager::update()
{
    sendWaitingSprings();
}

void SlotManager::fixedUpdate()
{
    timer += time().fixedDeltaTime();
    if (timer >= recountInterval) {
        CalculateUsedSlots();
        // Any overshoot is dropped. With a physics step of 0.02 s the recount comes on the third
        // step, at 0.06 s.
        timer = 0;
    }
}

void SlotManager::CalculateUsedSlots()
{
    usedSlotCount = 0;
    for (const auto& ref : slotObjects) {
        engine::GameObject* object = ref.get();
        if (!object || !object->activeInHierarchy())
            continue;
        if (Slot* slot = object->getComponent<Slot>(); slot && slot->countsAsUsed())
            ++usedSlotCount;
    }
}

void SlotManager::SlotStateUpdated()
{
    // A listener may unsubscribe itself; walk a copy.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        listener();
}

void SlotManager::Check()
{
    invoke("delay", 0.1f);
}

void SlotManager::delay()
{
    checkAfterDelay = true;
}

Slot* SlotManager::firstFreeSlot(const engine::World& world)
{
    // The order follows the slot numbers, not where the slots currently stand, since layout passes
    // move them along the row.
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (slot && slot->isFree())
            return slot;
    }
    return nullptr;
}

bool SlotManager::takesAnotherSpring() const
{
    // The row as the puzzle sees it, where every trio has merged at once: per colour, the springs that hold
    // a place or wait for one, less the threes among them.
    int places = 0;
    std::map<std::string, int> springs;
    for (const auto& ref : slotObjects) {
        engine::GameObject* object = ref.get();
        Slot* slot = object && object->activeInHierarchy() ? object->getComponent<Slot>() : nullptr;
        if (!slot || slot->Punch || slot->locked)
            continue;
        ++places;
        if (!slot->isFree() && !slot->usedByColor.empty())
            ++springs[slot->usedByColor];
    }
    for (const auto& spring : m_waiting) {
        // Entries can go stale between frames, so a spring that is gone or no longer waiting is
        // skipped here as well.
        if (spring && spring->waitsForPlace() && spring->springColor)
            ++springs[spring->springColor->colorName];
    }
    // With 6 places, 4 red and 2 blue springs, 4 % 3 = 1 and 2 % 3 = 2 leave 3 places, so a tap is
    // taken. Two springs each of three colours leave 0, and it is refused.
    for (const auto& [color, count] : springs)
        places -= count % 3;
    return places > 0;
}

void SlotManager::waitForPlace(SpringController& spring)
{
    m_waiting.emplace_back(spring);
}

bool SlotManager::hasWaitingSprings() const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(), [](const auto& spring) { return spring && spring->waitsForPlace(); });
}

void SlotManager::sendWaitingSprings()
{
    // Runs before the loop so that the front entry is a live spring when it is called below.
    std::erase_if(m_waiting, [](const auto& spring) { return !spring || !spring->waitsForPlace(); });
    while (!m_waiting.empty() && firstFreeSlot(world())) {
        // Copied out of the queue, because a reference to the front entry would be invalid after
        // the erase.
        engine::Ref<SpringController> first = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        first->setOffForPlace();
    }
}
