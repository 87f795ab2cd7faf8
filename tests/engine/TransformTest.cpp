// Transform math: world poses from local ones through rotated and scaled parents, and re-parenting.
#include "engine/MathUtil.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each component on its own with an absolute tolerance. EXPECT_NEAR doesn't stop the
// test, so one wrong vector reports all its wrong components at once.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, WorldPoseComposesRotationThenScaleOfTheParent)
{
    World world;
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", parent);
    parent.transform().setLocalPosition({ 1, 2, 3 });
    parent.transform().setLocalEulerAngles({ 0, 90, 0 }); // +Z turns to +X
    parent.transform().setLocalScale({ 2, 2, 2 });
    child.transform().setLocalPosition({ 0, 0, 1 });
    // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to
    // (2, 0, 0) and lands at (3, 2, 3).
    expectNear(child.transform().position(), { 3, 2, 3 });
    // A direction takes the rotation only, so the parent's scale of 2 must not lengthen it.
    expectNear(child.transform().forward(), { 1, 0, 0 });
    expectNear(child.transform().lossyScale(), { 2, 2, 2 });
    // The same steps undone in reverse: subtracting the position gives (2, 0, 0), turning back
    // gives (0, 0, 2), halving gives (0, 0, 1).
    expectNear(parent.transform().inverseTransformPoint({ 3, 2, 3 }), { 0, 0, 1 });

    // Changing the parent later moves the cached world matrix of the child too.
    parent.transform().setLocalPosition({ 0, 0, 0 });
    expectNear(child.transform().position(), { 2, 0, 0 });
}

TEST(Transform, SettingWorldPositionUnderAParentSolvesForLocal)
{
    World world;
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", parent);
    parent.transform().setLocalEulerAngles({ 0, 0, 90 });
    // The uneven scale makes the order of the inverse matter. World (5, 1, 0) turned back by 90
    // degrees is (1, -5, 0), and only then is y divided by 3, which gives local (1, -5/3, 0).
    parent.transform().setLocalScale({ 1, 3, 1 });
    child.transform().setPosition({ 5, 1, 0 });
    expectNear(child.transform().position(), { 5, 1, 0 });
}

// Game code sets poses every frame whether they moved or not; what was placed from the matrix (colliders,
// drawn instances) must see a change only when there was one.
TEST(Transform, SettingTheValueItHoldsChangesNothingBelowIt)
{
    World world;
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C", parent);
    parent.transform().setLocalPosition({ 1, 2, 3 });
    parent.transform().setLocalEulerAngles({ 10, 20, 30 });
    parent.transform().setLocalScale({ 2, 1, 1 });
    child.transform().setPosition({ 4, 5, 6 });
    (void)child.transform().localToWorld();
    // Taken after the matrix has been read, so the versions describe a settled pose and not one
    // still waiting to be worked out.
    const std::uint64_t parentVersion = parent.transform().version();
    const std::uint64_t childVersion = child.transform().version();

    parent.transform().setLocalPosition({ 1, 2, 3 });
    parent.transform().setLocalRotation(parent.transform().localRotation());
    parent.transform().setLocalScale({ 2, 1, 1 });
    // The child was placed by world position, so its local position is a solved, rounded value.
    // Reading it back and setting it passes in exactly what is held.
    child.transform().setLocalPosition(child.transform().localPosition());
    EXPECT_EQ(parent.transform().version(), parentVersion);
    EXPECT_EQ(child.transform().version(), childVersion);

    // A parent's translation is not touched by its own rotation or scale, so half a unit in z
    // moves the child by exactly half a unit, from 6 to 6.5.
    parent.transform().setLocalPosition({ 1, 2, 3.5f });
    // Nothing reads the child's matrix in between: asking for its version must be enough to show a
    // change made above it.
    EXPECT_GT(child.transform().version(), childVersion);
    expectNear(child.transform().position(), glm::vec3(4, 5, 6.5f));
}

// The world rotation is kept between changes; whatever changes at or above a node, it reads as the chain of
// local rotations composed from the node up, to the bit.
TEST(Transform, KeptWorldRotationFollowsEveryChangeAboveIt)
{
    World world;
    auto& top = world.createObject("Top");
    auto& middle = world.createObject("Middle", top);
    auto& leaf = world.createObject("Leaf", middle);
    auto& other = world.createObject("Other");
    other.transform().setLocalEulerAngles({ 5, 50, 0 });
    // Multiplies each parent on the left, so the leaf reads top * (middle * leaf). Floating-point
    // products can round differently when grouped another way, and the comparison below is exact.
    auto composed = [](const Transform& t) {
        glm::quat result = t.localRotation();
        for (const Transform* p = t.parent(); p; p = p->parent())
            result = p->localRotation() * result;
        return result;
    };
    // Reads all three rotations after each change, which also leaves them kept. One that misses
    // the next change therefore shows up as stale in the next call.
    auto expectComposed = [&](const char* after) {
        for (auto* o : { &top, &middle, &leaf }) {
            const glm::quat kept = o->transform().rotation();
            const glm::quat walked = composed(o->transform());
            // Compares components, so a quaternion and its negation would count as different
            // although they turn things the same way.
            EXPECT_TRUE(kept == walked) << o->name() << " after " << after;
        }
    };
    top.transform().setLocalEulerAngles({ 10, 20, 30 });
    middle.transform().setLocalEulerAngles({ 0, 45, 0 });
    leaf.transform().setLocalEulerAngles({ 3, 0, 7 });
    expectComposed("the first poses");
    top.transform().setLocalEulerAngles({ 11, 20, 30 });
    expectComposed("a change at the top");
    (void)top.transform().localToWorld();
    // Sets a world rotation under a turned parent, so the local rotation has to be solved from it
    // and the leaf below has to follow.
    middle.transform().setRotation(engine::eulerDegrees(0, 90, 0));
    expectComposed("a world rotation set in the middle");
    // The dot product of two unit quaternions is 1 when they are equal. A tolerance is needed here
    // because solving for the local rotation and composing it again rounds.
    EXPECT_NEAR(glm::dot(middle.transform().rotation(), engine::eulerDegrees(0, 90, 0)), 1.0f, 1e-5f);
    // Passing false keeps the local rotation, so the world rotation of middle and leaf now builds
    // on the 5 and 50 degrees of the new parent.
    middle.transform().setParent(&other.transform(), false);
    expectComposed("moving under another parent");
    // The old top is no longer above middle or leaf, so their chains must come out without it.
    top.transform().setLocalEulerAngles({ 0, 0, 0 });
    expectComposed("a change at the old top");
}

// A callback that runs while an object changes parent (its awakening under an active parent) reads its pose
// under the new parent.
TEST(Transform, ACallbackOfAReparentReadsThePoseUnderTheNewParent)
{
    // The starting values differ from the expected pose, so the checks also fail if onEnable never
    // runs.
    struct ReadsPose final : Component {
        void onEnable() override
        {
            position = transform().position();
            rotation = transform().rotation();
        }
        glm::vec3 position { 0 };
        glm::quat rotation { 1, 0, 0, 0 };
    };
    World world;
    auto& hidden = world.createObject("Hidden");
    hidden.setActive(false);
    auto& shown = world.createObject("Shown");
    shown.transform().setLocalPosition({ 0, 0, 5 });
    shown.transform().setLocalEulerAngles({ 0, 90, 0 });
    auto& child = world.createObject("Child", hidden);
    child.transform().setLocalPosition({ 0, 0, 1 });
    auto& reader = child.addComponent<ReadsPose>();
    (void)child.transform().rotation();
    (void)child.transform().position();
    // The two reads above keep a pose under the hidden parent, at (0, 0, 1). The callback runs
    // inside this call and must not be given that old pose.
    child.transform().setParent(&shown.transform(), false);
    // Local (0, 0, 1) turned by 90 degrees about Y is (1, 0, 0), plus the parent's (0, 0, 5).
    expectNear(reader.position, { 1, 0, 5 });
    EXPECT_NEAR(glm::dot(reader.rotation, engine::eulerDegrees(0, 90, 0)), 1.0f, 1e-5f);
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalValuesAsAsked)
{
    World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    auto& c = world.createObject("C");
    a.transform().setLocalPosition({ 10, 0, 0 });
    a.transform().setLocalEulerAngles({ 0, 180, 0 });
    b.transform().setLocalPosition({ 1, 1, 1 });
    c.transform().setLocalPosition({ 1, 1, 1 });

    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), { 1, 1, 1 });
    // Relative to the parent the point is (-9, 1, 1), and undoing the half turn about Y flips x
    // and z.
    expectNear(b.transform().localPosition(), { 9, 1, -1 });

    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), { 1, 1, 1 });
    // The opposite direction: (1, 1, 1) turns to (-1, 1, -1) and moves by 10 in x.
    expectNear(c.transform().position(), { 9, 1, -1 });

    EXPECT_EQ(a.transform().childCount(), 2u);
    EXPECT_EQ(a.transform().child(1), &c.transform());
    EXPECT_EQ(world.roots().size(), 1u);
    // With the second argument left out the world pose is kept, and a null parent makes the object
    // a root again beside A.
    b.transform().setParent(nullptr);
    expectNear(b.transform().position(), { 1, 1, 1 });
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates)
{
    World world;
    auto& parent = world.createObject("P");
    auto& child = world.createObject("C");
    parent.setActive(false);
    child.transform().setParent(&parent.transform());
    // The object's own flag stays set; only the state that takes the parents into account turns
    // false.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST(Transform, ACycleIsRefused)
{
    World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", a);
    a.transform().setParent(&b.transform());
    // The refused call must leave both links as they were: A is still a root and B is still its
    // child.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

struct EulerCase {
    glm::vec3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> { };

TEST_P(EulerRoundTrip, GivesBackTheSameRotation)
{
    glm::quat q = eulerDegrees(GetParam().degrees);
    // Rotations are compared, not angles, because several triples can name one rotation: a yaw of
    // 270 equals a yaw of -90, and at a pitch of 90 yaw and roll turn about the same axis.
    glm::quat back = eulerDegrees(toEulerDegrees(q));
    EXPECT_LT(angleDegrees(q, back), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
    ::testing::Values(EulerCase { { 0, 0, 0 } }, EulerCase { { 30, 45, 60 } }, EulerCase { { -80, 10, 170 } },
        EulerCase { { 90, 0, 0 } }, EulerCase { { 0, 270, 0 } }, EulerCase { { 12, 359, 181 } }));

// Each pair of angles is picked so that another order gives another vector. With yaw before pitch
// the first result would be about (0.707, -0.707, 0); with yaw before roll the second would be (0,
// 0, -1).
TEST(Euler, ComposesRollThenPitchThenYaw)
{
    // Pitch 90 about X turns +Z to -Y; a following yaw about Y leaves -Y alone.
    glm::vec3 forward = eulerDegrees({ 90, 45, 0 }) * glm::vec3(0, 0, 1);
    expectNear(forward, { 0, -1, 0 });
    // Roll about Z first: +X goes to +Y, then yaw 90 leaves +Y alone.
    glm::vec3 right = eulerDegrees({ 0, 90, 90 }) * glm::vec3(1, 0, 0);
    expectNear(right, { 0, 1, 0 });
}

}
