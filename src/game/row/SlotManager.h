// SlotManager: counts the holder slots that hold a landed, non-merging spring (locked slots included).
//
// The count runs when the level begins, whenever OnSlotStateChanged is raised, and every 0.05 s of physics
// time. The tap gate and the loss check read it. Check() arms the row-full latch 0.1 s later; the latch stays
// set for the rest of the level, so only a level's first loss waits the extra 0.1 s.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>
#include <vector>

class SlotManager final : public engine::Component {
public:
    SlotManager();

    std::vector<engine::Ref<engine::GameObject>> slotObjects;
    int usedSlotCount { 0 };
    bool checkAfterDelay { false };
    float recountInterval { 0.05f };
    float timer { 0 };

    // OnSlotStateChanged: subscribers by id, raised by SlotStateUpdated.
    using Subscription = int;
    Subscription subscribeSlotStateChanged(std::function<void()> listener);
    void unsubscribeSlotStateChanged(Subscription id);
    bool hasSlotStateSubscribers() const { return !m_listeners.empty(); }

    void CalculateUsedSlots();
    int GetUsedSlotCount() const { return usedSlotCount; }
    void SlotStateUpdated();
    void Check();
    void delay();

    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    std::vector<std::pair<Subscription, std::function<void()>>> m_listeners;
    Subscription m_nextId { 1 };
    Subscription m_ownSubscription { 0 };
};
