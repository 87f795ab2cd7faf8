/*
 * Keeps a count of used slots by recounting the whole list, both on a timer and through its own
 * subscription to the state-changed event. Listeners are held by id, and the manager removes its
 * own when it is destroyed.
 */
#include "game/row/SlotManager.h"

#include "game/row/Slot.h"

#include "engine/Time.h"

#include <algorithm>

SlotManager::SlotManager()
{
    // The name must match the string that Check() passes to invoke().
    expose("delay", &SlotManager::delay);
    expose("CalculateUsedSlots", &SlotManager::CalculateUsedSlots);
}

SlotManager::Subscription SlotManager::subscribeSlotStateChanged(std::function<void()> listener)
{
    // Ids start at 1, which leaves 0 free to mean "not subscribed" in onDestroy().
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
    if (m_ownSubscription != 0)
        unsubscribeSlotStateChanged(m_ownSubscription);
    m_ownSubscription = 0;
}

void SlotManager::fixedUpdate()
{
    // The timer restarts from zero and drops any overshoot: with 0.02 s steps the recount comes on
    // every third step, at 0.06 s.
    timer += time().fixedDeltaTime();
    if (timer >= recountInterval) {
        CalculateUsedSlots();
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
    // Because of the copy, a listener removed during this round is still called once more.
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
