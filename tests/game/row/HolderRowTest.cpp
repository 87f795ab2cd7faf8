// The holder row: layout passes as a table of claims and expected markers, locks, the extra slot, and the
// used-slot count, on the real gameplay board.
#include "support/GameFixture.h"

#include "game/row/AddpLUSoNE.h"
#include "game/level/GameManager.h"
#include "game/row/Locked.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"

#include "engine/Collider.h"

#include <array>
#include <string>

namespace {

// Index 0 of both arrays belongs to slot 1, which is why the test subtracts one from the slot
// number before it looks anything up.
struct LayoutCase {
    const char* name;
    // Colour per slot 1..6 ("" = free), set in this order of slot numbers.
    std::array<const char*, 6> colors;
    // Marker each slot 1..6 stands on after one pass.
    std::array<int, 6> markers;
};

// Claimed slots go to the front, grouped by colour, with the groups in the order their colours
// first appear by slot number; free slots then fill the markers left over. In the full row, Red
// (slots 1 and 5) takes markers 1 and 2, Blue (2 and 4) takes 3 and 4, and Green (3 and 6) takes 5
// and 6, which read per slot gives 1, 3, 5, 4, 2, 6.
const LayoutCase kLayoutCases[] = {
    { "AllEmptyStayHome", { "", "", "", "", "", "" }, { 1, 2, 3, 4, 5, 6 } },
    { "SameColourPacksToTheFront", { "Red", "", "Red", "", "", "" }, { 1, 3, 2, 4, 5, 6 } },
    { "GroupsByColourInArrayOrder", { "Red", "Blue", "Red", "", "", "" }, { 1, 3, 2, 4, 5, 6 } },
    // Slot 5's Red stands further right on screen than slot 4's Blue, yet Red appears first in the array.
    { "FirstAppearanceInArrayNotOnScreen", { "", "Red", "", "Blue", "Red", "" }, { 4, 1, 5, 3, 2, 6 } },
    { "LoneClaimLeftOfEmpties", { "", "", "Green", "", "", "" }, { 3, 2, 1, 4, 5, 6 } },
    { "FullRowOfThreeColours", { "Red", "Blue", "Green", "Blue", "Red", "Green" }, { 1, 3, 5, 4, 2, 6 } },
};

// WithParamInterface adds just the parameter, since GameFixture already brings the test base
// class.
class LayoutPass : public GameFixture, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(LayoutPass, PutsEverySlotOnItsMarker)
{
    buildBoard();
    step();
    const LayoutCase& c = GetParam();
    // Only the colour claim is written; used and placed are left alone, because the layout goes by
    // usedByColor.
    for (int n = 1; n <= 6; ++n)
        slot(n).usedByColor = c.colors[static_cast<std::size_t>(n - 1)];
    slotControl().RepositionSlots();
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(markerOf(n), c.markers[static_cast<std::size_t>(n - 1)]) << "slot " << n;
    // Rules out a pass that stopped early and left the slots on the right markers by chance.
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Not enough positions available for the slots."));
}

// GoogleTest accepts only letters, digits and underscores in a generated test name and needs each
// to be unique, so the case names must stay free of blanks.
INSTANTIATE_TEST_SUITE_P(HolderRow, LayoutPass, ::testing::ValuesIn(kLayoutCases), [](const auto& param) { return std::string(param.param.name); });

class HolderRow : public GameFixture { };

TEST_F(HolderRow, FreedSlotsReturnHomeOnTheNextPass)
{
    buildBoard();
    step();
    slot(3).usedByColor = "Red";
    slotControl().RepositionSlots();
    // Proves that slot 3 really left home; without this the check after the reset would also pass
    // if nothing had ever moved.
    ASSERT_EQ(markerOf(3), 1);
    slot(3).ResetSlot();
    slotControl().RepositionSlots();
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(markerOf(n), n);
}

TEST_F(HolderRow, PeriodicPassRunsEveryFifthPhysicsStep)
{
    buildBoard();
    step();
    slot(2).usedByColor = "Red";
    // The next multiple of the interval, strictly above the current count. With an interval of 5,
    // a count of 7 gives 10 and a count of 10 gives 15, so the loop below runs at least once.
    const int next = (slotControl().physicsStepCount / SlotControl::callsPerHalfSecond + 1) * SlotControl::callsPerHalfSecond;
    while (slotControl().physicsStepCount < next) {
        // Checked before the step, so the step that reaches the multiple, and may move the slot,
        // is not reported as early.
        EXPECT_EQ(markerOf(2), 2) << "moved early at step " << slotControl().physicsStepCount;
        step();
    }
    EXPECT_EQ(markerOf(2), 1);
}

TEST_F(HolderRow, MoreClaimsThanMarkersLogsAndStops)
{
    buildBoard();
    step();
    // The seventh slot put into the row without its marker: seven claims, six markers.
    slot(7).gameObject().setActive(true);
    engine::add(slotControl(), &SlotControl::slots, slot(7));
    // Four Reds use markers 1 to 4, which leaves two markers for three Blues, so the shortage
    // falls within the second group.
    for (int n = 1; n <= 7; ++n)
        slot(n).usedByColor = n <= 4 ? "Red" : "Blue";
    slotControl().RepositionSlots();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Not enough positions available for the slots."));
    // The Red group was placed before the pass stopped.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(markerOf(n), n);
}

TEST_F(HolderRow, LockTakesSlotThreeOutOfTheRow)
{
    buildLevel([] {
        content::LevelLayout layout;
        layout.level = 7;
        layout.locks = { 3 };
        return layout;
    }());
    // Gives the lock a few steps to act before the slot's flags are read.
    step(3);
    Slot& locked = slot(3);
    EXPECT_TRUE(locked.locked);
    EXPECT_TRUE(locked.used);
    EXPECT_TRUE(locked.placed);
    // The slot and its marker must leave together: if only one list shrank, slots and markers
    // would no longer match in number.
    ASSERT_EQ(slotControl().slots.size(), 5u);
    ASSERT_EQ(slotControl().positions.size(), 5u);

    // With marker 3 gone the remaining ones are 1, 2, 4, 5 and 6. Three Reds take 1, 2 and 4, and
    // the Blue claim gets the next, 5.
    for (int n : { 1, 2, 4 })
        slot(n).usedByColor = "Red";
    slot(5).usedByColor = "Blue";
    slotControl().RepositionSlots();
    EXPECT_EQ(markerOf(1), 1);
    EXPECT_EQ(markerOf(2), 2);
    EXPECT_EQ(markerOf(3), 3) << "the locked slot stays on its marker";
    EXPECT_EQ(markerOf(4), 4) << "claims skip the locked marker";
    EXPECT_EQ(markerOf(5), 5);

    slotManager().CalculateUsedSlots();
    EXPECT_EQ(slotManager().usedSlotCount, 1) << "only the locked slot counts: the others are claimed, not landed";
}

TEST_F(HolderRow, LockOnAnotherSlotOnlyMarksIt)
{
    buildBoard([this] {
        auto& lock = world->createObject("Lock");
        // The lock is given no reference to a slot; standing on the punch slot is all that ties
        // the two together.
        lock.transform().setPosition(board.punch->transform().position());
        auto& volume = lock.addComponent<engine::BoxCollider>();
        volume.setTrigger(true);
        lock.addComponent<Locked>();
    });
    step(3);
    EXPECT_TRUE(board.punch->used);
    EXPECT_TRUE(board.punch->placed);
    // Unlike slot 3 in the test above, this slot is marked occupied without becoming locked, and
    // the row keeps its six slots.
    EXPECT_FALSE(board.punch->locked);
    EXPECT_EQ(slotControl().slots.size(), 6u);
}

TEST_F(HolderRow, ExtraSlotAddsASeventhPlaceTakenOnlyBySevenClaims)
{
    buildBoard();
    step();
    EXPECT_EQ(manager().slotsLeft, 6);
    slot(7).gameObject().setActive(true);
    board.plusOne->addToIT();
    EXPECT_EQ(manager().slotsLeft, 7);
    for (int n = 1; n <= 6; ++n)
        slot(n).usedByColor = "Red";
    slotControl().RepositionSlots();
    EXPECT_EQ(markerOf(7), 7) << "six claims leave the seventh marker to the empty seventh slot";
    for (int n = 1; n <= 7; ++n)
        slot(n).usedByColor = n % 2 ? "Red" : "Blue";
    slotControl().RepositionSlots();
    // Red takes markers 1 to 4 (slots 1, 3, 5, 7), Blue 5 to 7 (slots 2, 4, 6).
    EXPECT_EQ(markerOf(7), 4);
    EXPECT_EQ(markerOf(6), 7);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "Not enough positions available for the slots."));
}

TEST_F(HolderRow, ExtraSlotWithoutMarkerWarnsAndChangesNothing)
{
    buildBoard();
    step();
    // Slot7 is left as it was, so the missing marker alone has to stop the addition. Otherwise the
    // row would hold seven slots for six markers.
    engine::set(*board.plusOne, &AddpLUSoNE::Position7, nullptr);
    board.plusOne->addToIT();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Slot7 or Position7 is not assigned."));
    EXPECT_EQ(slotControl().slots.size(), 6u);
}

TEST_F(HolderRow, UsedCountTakesLandedNonMergingSlotsOnly)
{
    buildBoard();
    step();
    slot(1).used = true; // claimed, spring still flying
    occupy(2, "Red");
    occupy(3, "Red");
    slot(3).merginNow = true;
    occupy(4, "Blue");
    slotManager().CalculateUsedSlots();
    // Slot 1 has not landed and slot 3 is merging, so slots 2 and 4 make the 2.
    EXPECT_EQ(slotManager().GetUsedSlotCount(), 2);

    // The periodic recount sees a landing without being asked.
    slot(1).placed = true;
    stepSeconds(0.1);
    // Slot 1 now counts along with 2 and 4.
    EXPECT_EQ(slotManager().usedSlotCount, 3);

    // An event raised by a state change recounts at once.
    slot(4).ResetSlot();
    // No step runs between the reset and the check, so the new count can only come from this call
    // and not from the periodic recount.
    slotManager().SlotStateUpdated();
    EXPECT_EQ(slotManager().usedSlotCount, 2);
}

TEST_F(HolderRow, RowFullLatchStaysSetForTheLevel)
{
    buildBoard();
    step();
    EXPECT_FALSE(slotManager().checkAfterDelay);
    slotManager().Check();
    stepSeconds(0.05);
    EXPECT_FALSE(slotManager().checkAfterDelay) << "the latch waits 0.1 s";
    // 0.05 s and 0.1 s add up to 0.15 s, past the delay.
    stepSeconds(0.1);
    EXPECT_TRUE(slotManager().checkAfterDelay);
    // The test never fills a slot, so the latch does not follow the state of the row once it is
    // set.
    stepSeconds(2.0);
    EXPECT_TRUE(slotManager().checkAfterDelay);
}

TEST_F(HolderRow, PunchSlotClearsASpringOnceAndIsNoPlace)
{
    buildBoard([this] {
        // The tag and the collider sit on the child, while the object expected to disappear is the
        // parent. Moving the parent carries the child onto the punch slot.
        auto& spring = world->createObject("Spring(Clone)");
        auto& end = world->createObject("B", spring);
        end.setTag("Spring");
        end.addComponent<engine::BoxCollider>();
        spring.transform().setPosition(board.punch->transform().position());
    });
    step(3);
    engine::GameObject* spring = nullptr;
    world->visitAll([&](engine::GameObject& o) {
        if (o.name() == "Spring(Clone)")
            spring = &o;
    });
    // The spring must still be in the world: it is switched off, not destroyed.
    ASSERT_NE(spring, nullptr);
    EXPECT_FALSE(spring->activeSelf());
    // Three steps ran with the spring on the slot, yet it counts as one merge. The number of
    // places left is unchanged too, as the punch slot is not part of it.
    EXPECT_EQ(manager().Merged, 1);
    EXPECT_EQ(manager().slotsLeft, 6);
}

}
