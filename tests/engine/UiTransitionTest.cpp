/*
 * Drives a panel's show and hide motion and a notice's timed fade in a headless world, then checks
 * state, scale, alpha and active flag after counted frames. Activating the panel starts the show;
 * hide() runs the way back and ends by deactivating the object. The transition tests share a
 * fixture that leaves the panel inactive, while the fade test builds a world of its own.
 */
#include "engine/HeadlessRunner.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTransition.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A panel with a transition on a canvas, shown from hidden as the game shows panels: by activation.
class UiTransitionTest : public ::testing::Test {
protected:
    // Declared first because the runner and the objects below refer to it: it is built before them
    // and destroyed after them.
    World world;
    HeadlessRunner runner { world, 1.0f / 60.0f };
    GameObject& canvas = world.createObject("Canvas");
    GameObject& panel = world.createObject("Panel", canvas);
    UiTransition& transition = panel.addComponent<UiTransition>();

    void SetUp() override
    {
        canvas.addComponent<Canvas>();
        panel.addComponent<UiRect>().size = { 600, 400 };
        // One frame passes with the panel inactive, so setActive(true) in a test is a real change
        // and starts a showing.
        panel.setActive(false);
        runner.step();
    }
    float scale() const { return panel.transform().localScale().x; }
};

}

TEST_F(UiTransitionTest, ShowingPopsFromSmallPastFullSizeAndSettlesAtOne)
{
    panel.setActive(true);
    runner.step();
    EXPECT_EQ(transition.state(), UiTransition::State::Showing);
    EXPECT_LT(scale(), 1.0f);
    EXPECT_GE(scale(), transition.hiddenScale);
    // The peak is gathered over all 30 frames (half a second), because the overshoot is gone again
    // by the last one.
    float largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        runner.step();
        largest = std::max(largest, scale());
    }
    EXPECT_GT(largest, 1.0f) << "the pop overshoots a little";
    EXPECT_EQ(transition.state(), UiTransition::State::Shown);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(UiTransitionTest, HideShrinksThenDeactivatesAndAShowResetsTheScale)
{
    panel.setActive(true);
    // Half a second is 30 frames, about the time the pop needs to settle, so hide() starts from
    // full size.
    runner.stepSeconds(0.5);
    transition.hide();
    runner.step(3);
    EXPECT_EQ(transition.state(), UiTransition::State::Hiding);
    EXPECT_LT(scale(), 1.0f);
    EXPECT_TRUE(panel.activeSelf());
    // The whole duration later the panel is gone, at full scale again for its next showing.
    runner.stepSeconds(transition.duration);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(transition.state(), UiTransition::State::Hidden);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Two runs with the same fixed frames give the same scales frame for frame: the motion is the loop's.
TEST_F(UiTransitionTest, MotionFollowsTheLoopsFramesExactly)
{
    // Each call hides the panel and steps once before recording, so the second run starts from the
    // same state as the first.
    auto record = [this] {
        std::vector<float> scales;
        panel.setActive(false);
        runner.step();
        panel.setActive(true);
        for (int frame = 0; frame < 20; ++frame) {
            runner.step();
            scales.push_back(scale());
        }
        return scales;
    };
    // Vector equality compares the floats without tolerance, so a last-bit difference in one of
    // the 20 frames fails.
    EXPECT_EQ(record(), record());
}

TEST(UiFadeTest, ANoticeHoldsThenFadesAndGoesAndStartsOverWhenShownAgain)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& notice = world.createObject("Notice", canvas);
    notice.addComponent<engine::UiRect>();
    auto& text = notice.addComponent<engine::UiText>();
    // An alpha other than 1 tells a restored colour from one merely set to opaque.
    text.color = { 1, 1, 1, 0.8f };
    auto& fade = notice.addComponent<engine::UiFade>();
    // Hold 1 and fade 0.5 end the notice at 1.5 s. The checks fall at 0.9 s (held), 1.25 s (half
    // faded, so near 0.4 on a linear fade) and 1.55 s (gone).
    fade.hold = 1;
    fade.fade = 0.5f;
    runner.stepSeconds(0.9);
    EXPECT_FLOAT_EQ(text.color.a, 0.8f) << "held at its own colour";
    runner.stepSeconds(0.35);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_GT(text.color.a, 0.1f);
    EXPECT_LT(text.color.a, 0.6f) << "halfway through its fade";
    runner.stepSeconds(0.3);
    EXPECT_FALSE(notice.activeSelf()) << "gone once faded";
    EXPECT_FLOAT_EQ(text.color.a, 0.8f) << "its colour is back for the next time";
    notice.setActive(true);
    // Had the old time run on from 1.55 s, the notice would be gone here.
    runner.stepSeconds(0.9);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_FLOAT_EQ(text.color.a, 0.8f) << "shown again, it starts over";
}
