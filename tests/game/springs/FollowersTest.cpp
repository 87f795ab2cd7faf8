// The small followers: facing rules as tables, the turn towards a target, the spinner, the text mirror.
#include "game/springs/LookAtScript.h"
#include "game/springs/Rotate.h"
#include "game/springs/SameAsPointB.h"
#include "game/springs/letsrotate.h"
#include "game/springs/same_text.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

// The same heading can come out as different numbers, so compare the result through expectYaw
// wherever it may lie across the wrap.
float yawOf(const engine::Transform& t)
{
    return engine::toEulerDegrees(t.rotation()).y;
}

// Yaws compared on the circle: -90 and 270 are the same heading.
void expectYaw(float actual, float expected, float tolerance = 0.01f)
{
    // Shifting by 180 before the wrap and back after it brings the difference into the range from
    // -180 to 180. For -90 against 270: -360 + 180 = -180, which wraps to 180, and 180 - 180 = 0.
    EXPECT_NEAR(engine::repeat(actual - expected + 180, 360) - 180, 0, tolerance) << actual << " vs " << expected;
}

class FollowersTest : public ::testing::Test {
protected:
    FollowersTest()
        : runner(world, 0.02f)
    {
    }
    // Must stay declared before runner, which is constructed from it; members are initialised in
    // the order of declaration.
    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
};

TEST_F(FollowersTest, SameAsPointBSnapsToItsHeadings)
{
    struct Case {
        const char* name;
        glm::vec3 target;
        // Written as the sum that produces it, not normalised: 5 - (360 - 45) is -310, which
        // expectYaw treats as 50.
        float yaw;
    };
    // frontLeftOffset 10, backLeftOffset 5, directionAngleOffset 45.
    const Case cases[] = {
        { "straight ahead along +z", { 0, 0, 5 }, 90 },
        { "behind", { 0, 0, -5 }, 270 },
        { "to +x", { 5, 0, 1 }, 180 },
        { "to -x and slightly ahead", { -5, 0, 1 }, -(45 + 10) },
        { "to -x and slightly behind", { -5, 0, -1 }, 5 - (360 - 45) },
        { "to -x, level", { -5, 0, 0 }, 0 },
    };
    auto& target = world.createObject("B");
    auto& follower = world.createObject("Follower");
    auto& same = follower.addComponent<SameAsPointB>();
    engine::set(same, &SameAsPointB::target, target);
    // Only the two left offsets are set here. The 45 in the table is the component's own
    // directionAngleOffset, so changing that default changes the expected yaws.
    same.frontLeftOffset = 10;
    same.backLeftOffset = 5;
    // The follower stays at the origin, so each target position is also the offset from it. One
    // follower serves all cases, which shows that no heading depends on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.transform().setPosition(c.target);
        runner.step(2);
        expectYaw(yawOf(follower.transform()), c.yaw);
    }
}

TEST_F(FollowersTest, SameAsPointBInTheShopRemovesItselfAfterHalfASecond)
{
    auto& follower = world.createObject("Follower");
    follower.addComponent<SameAsPointB>().inShop = true;
    // 0.4 s falls short of the half second and 0.6 s in total is past it, which pins the removal
    // between the two checks. The object itself outlives its component.
    runner.stepSeconds(0.4);
    EXPECT_NE(follower.getComponent<SameAsPointB>(), nullptr);
    runner.stepSeconds(0.2);
    EXPECT_EQ(follower.getComponent<SameAsPointB>(), nullptr);
}

TEST_F(FollowersTest, LetsRotateFacesByWhereTheTargetStands)
{
    struct Case {
        glm::vec3 target;
        float yaw; // NaN: unchanged
    };
    // NaN cannot be mistaken for a real heading. It compares unequal even to itself, so the loop
    // has to test for it with isnan.
    const float keep = std::numeric_limits<float>::quiet_NaN();
    // In the first two rows z is zero and the larger of x and y decides; in the next two x is zero
    // and the sign of z decides. Three equal coordinates leave the rotation as it was.
    const Case cases[] = { { { 2, 1, 0 }, -180 }, { { 1, 2, 0 }, 0 }, { { 0, 5, 3 }, 90 }, { { 0, 5, -3 }, -90 }, { { 1, 1, 1 }, keep } };
    auto& target = world.createObject("Target");
    auto& object = world.createObject("Arrow");
    engine::set(object.addComponent<letsrotate>(), &letsrotate::targetTransform, target);
    for (const Case& c : cases) {
        // Packs the target into one number for the failure message: { 2, 1, 0 } prints as 210.
        SCOPED_TRACE(c.target.x * 100 + c.target.y * 10 + c.target.z);
        // Starts each case from a heading that no rule produces, so an unchanged rotation can be
        // told from one left by the previous case.
        object.transform().setRotation(engine::eulerDegrees(0, 33, 0));
        target.transform().setPosition(c.target);
        runner.step();
        expectYaw(yawOf(object.transform()), std::isnan(c.yaw) ? 33 : c.yaw);
    }
    EXPECT_TRUE(letsrotate::approximatelyZero(0));
    // Despite the name there is no tolerance: even 1e-30 counts as non-zero.
    EXPECT_FALSE(letsrotate::approximatelyZero(1e-30f));
}

TEST_F(FollowersTest, LetsRotateWithoutATargetWarnsEveryFrame)
{
    world.createObject("Arrow").addComponent<letsrotate>();
    runner.step(5);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 5u);
    EXPECT_EQ(log.count("Target transform is not assigned."), 5u);
}

TEST_F(FollowersTest, LookAtTurnsPartOfTheWayEveryTenthOfASecond)
{
    auto& target = world.createObject("Target");
    target.transform().setPosition({ 5, 3, 0 });
    auto& object = world.createObject("Looker");
    engine::set(object.addComponent<LookAtScript>(), &LookAtScript::target, target);
    runner.step();
    float first = yawOf(object.transform());
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 90) << "turned the whole way at once";
    // A tenth of the way each tick at 5 x 0.02 s: after 8 s less than 0.1 degree is left.
    runner.stepSeconds(8);
    // 8 s hold 80 ticks, and 90 x 0.9^80 is about 0.02 degrees.
    expectYaw(yawOf(object.transform()), 90, 0.1f);
    float settled = yawOf(object.transform());
    // A target straight above (closer than 0.1 m across the ground) is not turned to.
    target.transform().setPosition({ 0, 5, 0.05f });
    // Turning to this target would mean heading 0, along +z, so keeping the settled 90 shows that
    // the distance limit holds.
    runner.stepSeconds(1);
    expectYaw(yawOf(object.transform()), settled);
}

TEST_F(FollowersTest, RotateStepsItsAnglePerFrameAboutItsOwnAxis)
{
    auto& spinner = world.createObject("Spinner");
    engine::set(spinner.addComponent<Rotate>(), &Rotate::speed, 3);
    auto& flat = world.createObject("Flat");
    auto& flatRotate = flat.addComponent<Rotate>();
    engine::set(flatRotate, &Rotate::speed, 4);
    engine::set(flatRotate, &Rotate::Rotate2D, true);
    runner.step(10);
    // Ten frames at 3 degrees give 30. The angle is per frame, not per second: ten frames of 0.02
    // s at 3 degrees a second would give 0.6.
    EXPECT_NEAR(engine::toEulerDegrees(spinner.transform().rotation()).y, 30, 0.01f);
    // Rotate2D moves the turn from the y axis to the z axis.
    EXPECT_NEAR(engine::toEulerDegrees(flat.transform().rotation()).z, 40, 0.01f);
}

TEST_F(FollowersTest, SameTextCopiesTheSourceEachPhysicsStep)
{
    auto& source = world.createObject("Source").addComponent<engine::UiText>();
    auto& mirror = world.createObject("Mirror");
    auto& own = mirror.addComponent<engine::UiText>();
    engine::set(mirror.addComponent<same_text>(), &same_text::text, source);
    // Set after the mirror was added, so a copy made once at creation would not pass.
    source.text = "12";
    runner.step(2);
    EXPECT_EQ(own.text, "12");
}

}
