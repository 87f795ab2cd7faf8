// UiStack: the column and row layouts panels are made of, at the reference canvas (1080 x 1920, scale 1),
// so every expected rectangle reads in reference pixels.
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The label is attached to every failure inside, since several rectangles are checked in one test
// and the failing lines here are the same for all.
void expectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 0.01f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 0.01f);
}

// Tests read rectangles straight after changing a stack or a child. No runner steps the world, so
// the layout has to be up to date whenever it is asked for.
class UiStackTest : public ::testing::Test {
protected:
    World world { WorldSettings { .screenSize = { 1080, 1920 } } };
    GameObject& canvas = world.createObject("Canvas");

    void SetUp() override { canvas.addComponent<Canvas>(); }

    // A stack of 600 x 800 centred on the screen: x 240..840, y 560..1360.
    UiStack& stack(UiAxis axis, float spacing = 20)
    {
        return uiStack(world, "Stack", canvas, axis, { 600, 800 }, spacing);
    }
    GameObject& child(UiStack& parent, const char* name, glm::vec2 size)
    {
        // A position the stack must ignore: children are never hand-placed.
        return uiObject(world, name, parent.gameObject(), { 0, 0 }, { 333, -333 }, size);
    }
    // The object must have a UiRect, as the pointer is used without a check.
    static ScreenRect rectOf(const GameObject& object) { return object.getComponent<UiRect>()->screenRect(); }
};

}

TEST_F(UiStackTest, ColumnRunsTopDownCentredAndSkipsHiddenChildren)
{
    UiStack& column = stack(UiAxis::Vertical);
    column.mainAlign = UiAlign::Start;
    column.padding = UiPadding::all(10);
    GameObject& title = child(column, "Title", { 400, 100 });
    GameObject& hidden = child(column, "Hidden", { 400, 300 });
    GameObject& button = child(column, "Button", { 200, 50 });
    hidden.setActive(false);
    // Screen y grows upwards, so the column starts at 1360 - 10 = 1350 and fills downwards.
    expectRect(rectOf(title), { { 340, 1250 }, { 740, 1350 } }, "first slot under the top padding");
    // The title ends at 1250 and one gap of 20 follows. The hidden child adds neither its height
    // nor a second gap.
    expectRect(rectOf(button), { { 440, 1180 }, { 640, 1230 } }, "the hidden child takes no room");
    hidden.setActive(true);
    // The shown child takes y 930..1230, and another gap puts the button's top at 910.
    expectRect(rectOf(button), { { 440, 860 }, { 640, 910 } }, "shown again, it pushes the next one down");
}

TEST_F(UiStackTest, AlignmentsAlongAndAcrossTheAxis)
{
    // The children and gap take 320 of 600, leaving 280. Centred, the row starts at 240 + 140 =
    // 380; at the end, at 840 - 320 = 520. Across a row, start is the bottom edge and end the top.
    struct Case {
        const char* name;
        UiAlign main, cross;
        ScreenRect first, second;
    };
    // Two children of 100 x 100 and 200 x 100 in a row of 600 x 800 with 20 between them.
    const Case cases[] = {
        { "start, centre", UiAlign::Start, UiAlign::Center, { { 240, 910 }, { 340, 1010 } }, { { 360, 910 }, { 560, 1010 } } },
        { "centre, start", UiAlign::Center, UiAlign::Start, { { 380, 560 }, { 480, 660 } }, { { 500, 560 }, { 700, 660 } } },
        { "end, end", UiAlign::End, UiAlign::End, { { 520, 1260 }, { 620, 1360 } }, { { 640, 1260 }, { 840, 1360 } } },
        // 280 free, 140 each: 240 wide and 340 wide, across the whole height.
        { "stretch, stretch", UiAlign::Stretch, UiAlign::Stretch, { { 240, 560 }, { 480, 1360 } }, { { 500, 560 }, { 840, 1360 } } },
    };
    UiStack& row = stack(UiAxis::Horizontal);
    GameObject& a = child(row, "A", { 100, 100 });
    GameObject& b = child(row, "B", { 200, 100 });
    // One row is reused for all cases, so both alignments are set each time and nothing carries
    // over from the case before.
    for (const Case& c : cases) {
        row.mainAlign = c.main;
        row.crossAlign = c.cross;
        expectRect(rectOf(a), c.first, std::string(c.name) + ": first");
        expectRect(rectOf(b), c.second, std::string(c.name) + ": second");
    }
}

TEST_F(UiStackTest, FittingCardGrowsWithItsContentAndNestedRowsSplitEvenly)
{
    UiStack& card = stack(UiAxis::Vertical, 30);
    // The height then comes from the content instead of the 800 given to the stack; the width
    // stays at 600.
    card.fitContent = true;
    card.padding = { 20, 20, 40, 40 };
    GameObject& title = child(card, "Title", { 500, 120 });
    // 560 is the card's width less the 20 of padding on either side.
    UiStack& row = uiStack(world, "Row", card.gameObject(), UiAxis::Horizontal, { 560, 150 }, 20);
    row.mainAlign = UiAlign::Stretch;
    GameObject& left = child(row, "Left", { 0, 150 });
    GameObject& right = child(row, "Right", { 0, 150 });
    // 40 + 120 + 30 + 150 + 40 = 380 high, centred on the screen: y 770..1150.
    expectRect(rectOf(card.gameObject()), { { 240, 770 }, { 840, 1150 } }, "the card");
    expectRect(rectOf(title), { { 290, 990 }, { 790, 1110 } }, "the title");
    // The children ask for no width, so 560 less the gap of 20 leaves 540, or 270 each.
    expectRect(rectOf(left), { { 260, 810 }, { 530, 960 } }, "left half of the row");
    expectRect(rectOf(right), { { 550, 810 }, { 820, 960 } }, "right half of the row");
    title.setActive(false);
    // The title's gap goes with it: 40 + 150 + 40 = 230, centred on y 960.
    expectRect(rectOf(card.gameObject()), { { 240, 845 }, { 840, 1075 } }, "without the title the card shrinks to the row");
}

TEST_F(UiStackTest, AFittingStackWithNothingShownTakesNoSlot)
{
    UiStack& card = stack(UiAxis::Vertical, 40);
    card.fitContent = true;
    GameObject& title = child(card, "Title", { 500, 100 });
    // Given no height of its own, the body is as tall as what it shows: 80 with the offer.
    UiStack& body = uiStack(world, "Body", card.gameObject(), UiAxis::Vertical, { 500, 0 }, 10);
    body.fitContent = true;
    GameObject& offer = child(body, "Offer", { 500, 80 });
    GameObject& button = child(card, "Button", { 500, 100 });
    // 100 + 40 + 80 + 40 + 100 = 360 high, centred: y 780..1140.
    expectRect(rectOf(card.gameObject()), { { 240, 780 }, { 840, 1140 } }, "with the offer");
    // Only the offer is hidden. The body itself stays active, so the card has to see that it has
    // nothing to show; counting its slot would leave a second gap of 40 and a height of 280.
    offer.setActive(false);
    // 100 + 40 + 100: the empty body leaves no gap of its own.
    expectRect(rectOf(card.gameObject()), { { 240, 840 }, { 840, 1080 } }, "without it");
    expectRect(rectOf(button), { { 290, 840 }, { 790, 940 } }, "the button right under the title's gap");
    (void)title;
}

TEST_F(UiStackTest, AStretchedRowGivesTheFreeRoomToWhatAsksForNone)
{
    // A button's row: a label that takes what is left beside a price badge of 200.
    UiStack& row = stack(UiAxis::Horizontal, 20);
    row.mainAlign = UiAlign::Stretch;
    row.padding = { 30, 30, 0, 0 };
    GameObject& label = child(row, "Label", { 0, 100 });
    GameObject& badge = child(row, "Badge", { 200, 80 });
    // 600 less 60 of padding is 540, and the badge and gap take 220 of it, leaving 320 for the
    // label. The free room is not shared out equally as it is between two children that both have
    // a size.
    expectRect(rectOf(label), { { 270, 910 }, { 590, 1010 } }, "the label: 540 inner, less the badge and the gap");
    expectRect(rectOf(badge), { { 610, 920 }, { 810, 1000 } }, "the badge keeps its size at the end");
    badge.setActive(false);
    // With the badge hidden its gap goes too, so the label gets all 540.
    expectRect(rectOf(label), { { 270, 910 }, { 810, 1010 } }, "alone, the label takes the whole row");
}

TEST_F(UiStackTest, ChildTransformStillAnimatesAboutTheSlotCentre)
{
    UiStack& column = stack(UiAxis::Vertical);
    GameObject& only = child(column, "Only", { 200, 100 });
    // The slot before any animation, with its centre at (540, 960). The local transform is applied
    // on top of it.
    expectRect(rectOf(only), { { 440, 910 }, { 640, 1010 } }, "centred");
    only.transform().setLocalScale({ 0.5f, 0.5f, 1 });
    only.transform().setLocalPosition({ 100, 0, 0 });
    // Scaling about the centre gives 100 x 50. The move is not halved by the child's own scale, so
    // the centre goes to x 640.
    expectRect(rectOf(only), { { 590, 935 }, { 690, 985 } }, "half size, 100 to the right");
    // A grandchild anchored in the scaled child follows it.
    GameObject& inner = uiObject(world, "Inner", only, { 1, 1 }, { 0, 0 }, { 40, 40 });
    // The child's upper right corner is now at (690, 985). The 40 x 40 square is centred there and
    // halved to 20 x 20.
    expectRect(rectOf(inner), { { 680, 975 }, { 700, 995 } }, "grandchild at the child's corner, scaled too");
}
