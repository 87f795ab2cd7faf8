/*
 * Runs clips frame by frame through a headless runner and checks the values that land on
 * transforms and on an image's colour. The fixture gives a button and its child icon a one-shot
 * clip and a looping one, then runs one frame before the test body. From there a test starts a
 * clip by name, samples it at a given time or lets it start by itself, and compares the pose with
 * the key values interpolated by hand.
 */
#include "engine/Animation.h"
#include "engine/HeadlessRunner.h"
#include "engine/World.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps of 0.125 s keep the frame times exact in binary, so frame counts are exact.
class AnimationTest : public ::testing::Test {
protected:
    // The world is declared first because the runner and the references below are initialised from
    // it, in order of declaration.
    World world;
    HeadlessRunner runner { world, 0.125f };
    GameObject& object = world.createObject("Button");
    GameObject& icon = world.createObject("Icon", object);
    Animation& animation = object.addComponent<Animation>();

    void SetUp() override
    {
        // The Alpha track writes to this image's colour, so the icon needs one before the clip
        // plays.
        icon.addComponent<UiImage>();
        AnimationClip pop { "Pop", {} };
        // An empty path targets the object that holds the Animation; "Icon" in the next track
        // names its child.
        pop.tracks.push_back({ "", AnimatedProperty::Scale, { { 0.0f, glm::vec4(1) }, { 0.25f, glm::vec4(1.5f) }, { 0.5f, glm::vec4(1) } } });
        // The keys are listed latest first on purpose: playback must still fade from 1 at 0 s to 0
        // at 0.5 s.
        pop.tracks.push_back({ "Icon", AnimatedProperty::Alpha, { { 0.5f, glm::vec4(0) }, { 0.0f, glm::vec4(1) } } });
        animation.addClip(pop);
        // The trailing true makes the clip loop; its last key, at 1 s, sets the length of a turn.
        AnimationClip spin { "Spin", {}, true };
        spin.tracks.push_back({ "", AnimatedProperty::Rotation, { { 0, glm::vec4(0) }, { 1, glm::vec4(0, 0, 90, 0) } } });
        animation.addClip(spin);
        runner.step();
    }
};

}

// After the first frame the time is 0.125 s: scale is halfway from 1 to 1.5, so 1.25, and alpha is
// 1 - 0.125 / 0.5 = 0.75.
TEST_F(AnimationTest, PlaysForTheClipLengthInFramesThenHoldsTheLastKey)
{
    ASSERT_TRUE(animation.play("Pop"));
    EXPECT_TRUE(animation.isPlaying("Pop"));
    const float expectedScale[] = { 1.25f, 1.5f, 1.25f, 1.0f };
    const float expectedAlpha[] = { 0.75f, 0.5f, 0.25f, 0.0f };
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(animation.isPlaying());
        runner.step();
        EXPECT_FLOAT_EQ(object.transform().localScale().x, expectedScale[frame]);
        EXPECT_FLOAT_EQ(icon.getComponent<UiImage>()->color.a, expectedAlpha[frame]);
    }
    // 0.5 s = 4 frames of 0.125 s: it ended on the fourth.
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.currentClip(), "");
    runner.step(3);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.0f);
}

// At 1.25 s the clip is 0.25 s into its second pass, so the angle is 90 * 0.25 = 22.5 degrees.
// Stopping keeps that pose and does not go back to the start.
TEST_F(AnimationTest, LoopingClipWrapsAndStopEndsIt)
{
    ASSERT_TRUE(animation.play("Spin"));
    runner.step(10); // 1.25 s
    EXPECT_TRUE(animation.isPlaying("Spin"));
    EXPECT_NEAR(object.transform().localEulerAngles().z, 22.5f, 1e-3f);
    animation.stop();
    runner.step();
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_NEAR(object.transform().localEulerAngles().z, 22.5f, 1e-3f);
}

TEST_F(AnimationTest, UnknownClipIsRefusedAndSampleAppliesWithoutPlaying)
{
    EXPECT_FALSE(animation.play("Nope"));
    EXPECT_FALSE(animation.isPlaying());
    animation.sample("Pop", 0.25f);
    EXPECT_FLOAT_EQ(object.transform().localScale().y, 1.5f);
    EXPECT_FALSE(animation.isPlaying());
    // The length is the time of the last key, even when a single key is all there is.
    AnimationClip single { "x", { { "", AnimatedProperty::Position, { { 2.0f, glm::vec4(0) } } } } };
    EXPECT_FLOAT_EQ(single.length(), 2.0f);
}

// No play() call is made. Two frames bring the clip to 0.25 s, so x is 8 * 0.25 = 2: the first
// frame already moves it forward.
TEST_F(AnimationTest, PlaysAutomaticallyFromTheFirstClip)
{
    auto& other = world.createObject("Auto").addComponent<Animation>();
    other.addClip(AnimationClip { "Only", { { "", AnimatedProperty::Position, { { 0, glm::vec4(0) }, { 1, glm::vec4(8, 0, 0, 0) } } } } });
    other.setPlayAutomatically(true);
    runner.step(2);
    EXPECT_TRUE(other.isPlaying("Only"));
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 2.0f);
}
