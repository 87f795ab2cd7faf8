// SlotManager: counts the holder slots that hold a landed, non-merging spring (locked slots included), and
// decides whether the row takes one more tapped spring.
//
// The count runs when the level begins, whenever OnSlotStateChanged is raised, and every 0.05 s of physics
// time. The loss check reads it. Check() arms the row-full latch 0.1 s later; the latch stays set for the
// rest of the level, so only a level's first loss waits the extra 0.1 s.
//
// A player taps while springs still fly, settle and merge. The row takes a spring when the puzzle has room
// for it, as if every trio tapped had merged at once (the level's winning orders are proven that way):
// counting the landed springs alone would let a tap through to find every slot claimed (the spring stayed
// put and the tap was lost), or refuse a tap the puzzle allows while a trio merges. A spring taken while no
// slot is free waits on its spot, in tap order; the first slot that frees goes to the first spring waiting
// (each frame), and no spring tapped later takes a slot before them. The puzzle's room then ensures that the
// springs holding slots always include every trio the waiting ones need: a full row of springs that cannot
// merge is a full row in the puzzle too.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>
#include <vector>

class Slot;
class SpringController;

namespace engine {
class World;
}

class SlotManager final : public engine::Component {
public:
    SlotManager();

    engine::LinkList<engine::GameObject> slotObjects;

    static auto links()
    {
        using T = SlotManager;
        return engine::links(engine::required("slotObjects", &T::slotObjects));
    }

    int usedSlotCount { 0 };
    bool checkAfterDelay { false };
    float recountInterval { 0.05f };
    float timer { 0 };

    // OnSlotStateChanged: subscribers by id, raised by SlotStateUpdated.
    using Subscription = int;
    Subscription subscribeSlotStateChanged(std::function<void()> listener);
    void unsubscribeSlotStateChanged(Subscription id);
    bool hasSlotStateSubscribers() const { return !m_listeners.empty(); }

    // Whether the row has room for one more spring as the puzzle counts it: each trio among the springs that
    // hold a slot or wait for one counts as merged.
    bool takesAnotherSpring() const;
    // The slot a spring claims next: "MainPosition1" to "MainPosition7", the first free one; null when none.
    static Slot* firstFreeSlot(const engine::World& world);
    // A tapped spring that found every slot claimed (or springs waiting before it) waits for a slot; slots go
    // to the waiting springs in tap order.
    void waitForPlace(SpringController& spring);
    bool hasWaitingSprings() const;

    void CalculateUsedSlots();
    int GetUsedSlotCount() const { return usedSlotCount; }
    void SlotStateUpdated();
    void Check();
    void delay();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    void sendWaitingSprings();

    std::vector<engine::Ref<SpringController>> m_waiting;
    std::vector<std::pair<Subscription, std::function<void()>>> m_listeners;
    Subscription m_nextId { 1 };
    Subscription m_ownSubscription { 0 };
};
