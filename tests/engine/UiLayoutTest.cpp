#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent; size is added to the span between them, so a negative
    // size insets. Bottom bar: 1080 - 40 = 1040 wide about x 540, giving 20 to 1060.
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    // Expected rectangle at 1080 x 1920 (scale 1) and at 540 x 960 (scale 0.5).
    ScreenRect atReference, atHalf;
};

const LayoutCase kCases[] = {
    { "centred", { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0, 0 }, { 200, 100 }, { { 440, 910 }, { 640, 1010 } },
        { { 220, 455 }, { 320, 505 } } },
    { "top-left pinned", { 0, 1 }, { 0, 1 }, { 0, 1 }, { 40, -60 }, { 300, 120 }, { { 40, 1740 }, { 340, 1860 } },
        { { 20, 870 }, { 170, 930 } } },
    { "bottom bar stretched", { 0, 0 }, { 1, 0 }, { 0.5f, 0 }, { 0, 20 }, { -40, 200 }, { { 20, 20 }, { 1060, 220 } },
        { { 10, 10 }, { 530, 110 } } },
    { "fills parent with inset", { 0, 0 }, { 1, 1 }, { 0.5f, 0.5f }, { 0, 0 }, { -100, -100 }, { { 50, 50 }, { 1030, 1870 } },
        { { 25, 25 }, { 515, 935 } } },
};

class UiLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    World world;
    // Both references are made from world, so world has to stay declared above them.
    GameObject& canvas = world.createObject("Canvas");
    GameObject& element = world.createObject("Element", canvas);

    void SetUp() override
    {
        canvas.addComponent<Canvas>();
        auto& rect = element.addComponent<UiRect>();
        const LayoutCase& c = GetParam();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.position = c.position;
        rect.size = c.size;
    }
};

// Edges are compared one by one with a tolerance of 0.01 pixel, and a mismatch does not end the
// test.
void expectRect(const ScreenRect& actual, const ScreenRect& expected)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, 0.01f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 0.01f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 0.01f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 0.01f);
}

}

TEST_P(UiLayoutTest, FollowsAnchorsAtTwoWindowSizes)
{
    world.setScreenSize({ 1080, 1920 });
    expectRect(element.getComponent<UiRect>()->screenRect(), GetParam().atReference);
    world.setScreenSize({ 540, 960 });
    expectRect(element.getComponent<UiRect>()->screenRect(), GetParam().atHalf);
    EXPECT_FLOAT_EQ(element.getComponent<UiRect>()->screenScale(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, UiLayoutTest, ::testing::ValuesIn(kCases), testing_support::ByName());

TEST(CanvasScaleTest, MatchesWidthAndHeightHalfway)
{
    World world;
    auto& canvas = world.createObject("Canvas").addComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.scaleFactor({ 1080, 1920 }), 1.0f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor({ 2160, 3840 }), 2.0f);
    // A square window: width ratio 1, height ratio 0.5625, geometric mean 0.75.
    EXPECT_NEAR(canvas.scaleFactor({ 1080, 1080 }), 0.75f, 1e-5f);
    // An empty window gives 1, not the 0 its ratios would give.
    EXPECT_FLOAT_EQ(canvas.scaleFactor({ 0, 0 }), 1.0f);
}

TEST(UiNestingTest, ChildrenFollowParentRectAndScale)
{
    World world({ .screenSize = { 540, 960 } });
    auto& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& panel = world.createObject("Panel", canvasObject);
    auto& panelRect = panel.addComponent<UiRect>();
    // Only the size is set, so the panel sits centred: at scale 0.5 it is 300 x 200 about (270,
    // 480), or (120, 380) to (420, 580).
    panelRect.size = { 600, 400 };
    // A plain object between panel and child passes the panel's rectangle through.
    auto& group = world.createObject("Group", panel);
    auto& child = world.createObject("Child", group);
    auto& childRect = child.addComponent<UiRect>();
    childRect.setAnchors({ 1, 1 }, { 1, 1 });
    childRect.pivot = { 1, 1 };
    childRect.size = { 100, 50 };
    // Pinned by its own top-right corner to the panel's, the child reaches 50 x 25 pixels back
    // from (420, 580).
    expectRect(childRect.screenRect(), { { 370, 555 }, { 420, 580 } });

    // Scaling the panel by 2 about its centre doubles it and everything in it.
    panel.transform().setLocalScale({ 2, 2, 1 });
    expectRect(panelRect.screenRect(), { { -30, 280 }, { 570, 680 } });
    expectRect(childRect.screenRect(), { { 470, 630 }, { 570, 680 } });
    // Canvas scale 0.5 times panel scale 2.
    EXPECT_FLOAT_EQ(childRect.screenScale(), 1.0f);

    // The local position moves a rectangle in reference pixels, as animations do.
    panel.transform().setLocalScale({ 1, 1, 1 });
    panel.transform().setLocalPosition({ 100, -200, 0 });
    // The offset is scaled by 0.5 too: (100, -200) moves the panel by (50, -100) pixels.
    expectRect(panelRect.screenRect(), { { 170, 280 }, { 470, 480 } });
}

// A band kept clear along the top (an ad banner above the canvas) moves what hangs from the top edge down by
// it, in reference pixels at any window size, and leaves what stands on the bottom edge where it was.
TEST(CanvasInsetTest, TopBandMovesTopPinnedContentOnly)
{
    World world({ .screenSize = { 540, 960 } });
    auto& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<Canvas>().setTopInset(100);
    auto& top = world.createObject("Top", canvasObject).addComponent<UiRect>();
    top.setAnchors({ 0.5f, 1 }, { 0.5f, 1 });
    top.pivot = { 0.5f, 1 };
    top.size = { 200, 100 };
    auto& bottom = world.createObject("Bottom", canvasObject).addComponent<UiRect>();
    bottom.setAnchors({ 0.5f, 0 }, { 0.5f, 0 });
    bottom.pivot = { 0.5f, 0 };
    bottom.size = { 200, 100 };
    expectRect(top.screenRect(), { { 220, 860 }, { 320, 910 } });
    expectRect(bottom.screenRect(), { { 220, 0 }, { 320, 50 } });
    world.setScreenSize({ 1080, 1920 });
    expectRect(top.screenRect(), { { 440, 1720 }, { 640, 1820 } });
}
