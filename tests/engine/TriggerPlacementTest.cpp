// The trigger pass keeps each collider's world box from step to step and rebuilds it only when the collider or
// a transform at or above it changed; these check that every kind of change still reaches the pass, and that
// the pass's one-go box placement (four lanes at a time where the machine has them) matches the general one
// exactly.
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/MathUtil.h"
#include "engine/OrientedBoxMath.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

class EnterCounter final : public Component {
public:
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
    int enters { 0 };
    int exits { 0 };
};

// A part three units beside a unit volume, two levels below a base; the change brings it into the volume
// without touching the part's own transform, except where re-parenting is the change.
struct Rig {
    GameObject* base;
    GameObject* holder;
    GameObject* part;
    GameObject* elsewhere; // three units to the other side, for re-parenting
};

struct ChangeCase {
    const char* name;
    bool sphere;
    void (*change)(Rig&);
};

const ChangeCase kChanges[] = {
    { "HolderMoved", false, [](Rig& r) { r.holder->transform().setLocalPosition({ -3, 0, 0 }); } },
    { "BaseMoved", false, [](Rig& r) { r.base->transform().setLocalPosition({ -3, 0, 0 }); } },
    { "HolderScaledDown", false, [](Rig& r) { r.holder->transform().setLocalScale(glm::vec3(0.1f)); } },
    { "BaseTurned", false, [](Rig& r) { r.base->transform().setLocalEulerAngles({ 0, 0, 90 }); r.base->transform().setLocalPosition({ 0, -3, 0 }); } },
    { "ReparentedKeepingLocalPose", false, [](Rig& r) { r.part->transform().setParent(&r.elsewhere->transform(), false); } },
    { "BoxGrown", false, [](Rig& r) { r.part->getComponent<BoxCollider>()->setSize({ 7, 1, 1 }); } },
    { "BoxCentreShifted", false, [](Rig& r) { r.part->getComponent<Collider>()->setCenter({ -3, 0, 0 }); } },
    { "SphereGrown", true, [](Rig& r) { r.part->getComponent<SphereCollider>()->setRadius(3); } },
    { "SphereCentreShifted", true, [](Rig& r) { r.part->getComponent<Collider>()->setCenter({ -3, 0, 0 }); } },
};

class PlacementChange : public ::testing::TestWithParam<ChangeCase> {
protected:
    World world;
    HeadlessRunner runner { world, Time::kDefaultFixedDelta };
};

TEST_P(PlacementChange, ReachesTheNextStepOfAStandingCollider)
{
    GameObject& volume = world.createObject("Volume");
    volume.addComponent<BoxCollider>().setTrigger(true);
    auto& counter = volume.addComponent<EnterCounter>();
    Rig rig {};
    rig.base = &world.createObject("Base");
    rig.holder = &world.createObject("Holder", *rig.base);
    rig.part = &world.createObject("Part", *rig.holder);
    rig.part->transform().setLocalPosition({ 3, 0, 0 });
    rig.elsewhere = &world.createObject("Elsewhere");
    rig.elsewhere->transform().setPosition({ -3, 0, 0 });
    if (GetParam().sphere)
        rig.part->addComponent<SphereCollider>().setRadius(0.5f);
    else
        rig.part->addComponent<BoxCollider>();
    // Several steps apart, so the pass has kept the part's box.
    runner.step(3);
    ASSERT_EQ(counter.enters, 0);
    GetParam().change(rig);
    runner.step();
    EXPECT_EQ(counter.enters, 1);
    // And back out by the same route: the kept box must follow again.
    rig.part->transform().setParent(&rig.base->transform(), false);
    rig.part->transform().setLocalPosition({ 30, 0, 0 });
    runner.step();
    EXPECT_EQ(counter.exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, PlacementChange, ::testing::ValuesIn(kChanges),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

// ---- placeBox against orientedBoxFromMatrix and boundsOf -------------------------------------------------

struct PoseCase {
    const char* name;
    glm::mat4 matrix;
};

glm::mat4 posed(const glm::vec3& position, const glm::vec3& euler, const glm::vec3& scale)
{
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(eulerDegrees(euler)) * glm::scale(glm::mat4(1), scale);
}

void expectSamePlacement(const glm::mat4& matrix, const glm::vec3& centre, const glm::vec3& size, const std::string& name)
{
    OrientedBox expectedBox = orientedBoxFromMatrix(matrix, centre, size);
    Aabb expectedBounds = boundsOf(expectedBox);
    OrientedBox box;
    Aabb bounds;
    placeBox(matrix, centre, size, box, bounds);
    // Exact equality: the pass and the queries must agree on every box to the last bit.
    EXPECT_EQ(box.center, expectedBox.center) << name;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.axes[i], expectedBox.axes[i]) << name << " axis " << i;
    EXPECT_EQ(box.halfExtents, expectedBox.halfExtents) << name;
    EXPECT_EQ(bounds.min, expectedBounds.min) << name;
    EXPECT_EQ(bounds.max, expectedBounds.max) << name;
}

TEST(PlaceBox, GivesTheSameBoxAndBoundsAsTheGeneralPath)
{
    glm::mat4 sheared = posed({ 1, 2, 3 }, { 0, 30, 0 }, { 1, 1, 1 }) * glm::scale(glm::mat4(1), { 3, 1, 1 })
        * glm::mat4_cast(eulerDegrees({ 0, 0, 40 }));
    const PoseCase poses[] = {
        { "identity", glm::mat4(1) },
        { "turned and scaled", posed({ -2.5f, 0.25f, 7 }, { 17, 123, -40 }, { 0.3f, 2, 1.7f }) },
        { "mirrored", posed({ 4, -1, 0.5f }, { 0, 45, 10 }, { -1, 1, 2 }) },
        { "far out", posed({ 12345.5f, -678.25f, 91011 }, { 80, 5, 33 }, { 1, 1, 1 }) },
        { "sheared by a scaled parent", sheared },
        { "flattened", posed({ 0, 1, 0 }, { 0, 20, 0 }, { 1, 0, 1 }) },
    };
    const glm::vec3 centre(0.5f, -0.25f, 2);
    const glm::vec3 size(0.085f, -0.08f, 1.5f);
    for (const PoseCase& pose : poses)
        expectSamePlacement(pose.matrix, centre, size, pose.name);
}

// Poses as a level makes them (parts turned on every axis under turned parents), and scales from a
// hundredth to a hundred, mirrored or not: the placement made four lanes at a time on this machine still
// gives the general path's boxes to the bit.
TEST(PlaceBox, GivesTheSameBoxesOverManyRandomPoses)
{
    std::mt19937 random(2029);
    std::uniform_real_distribution<float> angle(-180, 180);
    std::uniform_real_distribution<float> offset(-50, 50);
    std::uniform_real_distribution<float> exponent(-2, 2);
    auto scale = [&] { return std::pow(10.0f, exponent(random)) * (random() % 5 == 0 ? -1.0f : 1.0f); };
    for (int i = 0; i < 4000; ++i) {
        glm::mat4 parent = posed({ offset(random), offset(random), offset(random) }, { angle(random), angle(random), angle(random) },
            glm::vec3(std::abs(scale())));
        glm::mat4 pose = parent * posed({ offset(random), 0, offset(random) }, { angle(random), angle(random), angle(random) }, { scale(), scale(), scale() });
        const glm::vec3 centre(offset(random) * 0.01f, offset(random) * 0.01f, offset(random) * 0.01f);
        const glm::vec3 size(scale(), scale(), scale());
        expectSamePlacement(pose, centre, size, "random pose " + std::to_string(i));
        if (::testing::Test::HasFailure())
            return;
    }
}

}
