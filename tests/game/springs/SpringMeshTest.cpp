// The spring body: where the parts sit for the two fold angles, the refusal shake, and moving the tap
// colliders out of reach.
#include "game/springs/SpringMesh.h"

#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Tolerance for positions in world units, also used for quaternion lengths and dot products.
constexpr float kEps = 1e-4f;

// Checks each axis on its own, so a failure tells which coordinate is off, and the label tells
// which case it was.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// One row of the fold table. The angle places a part on a circle through both ends: 0 is on B, 180
// at the top above the midpoint, 360 on A and 540 at the bottom.
struct FoldCase {
    const char* name;
    glm::vec3 a;
    glm::vec3 b;
    // nearAngle belongs to the last part and farAngle to part 0; the parts between are spread
    // evenly from one to the other. Equal angles therefore stack all parts on a single point.
    float nearAngle;
    float farAngle;
    // The index counts from 0 to count - 1. The middle cases use 51 parts because index 25 of 50
    // steps is exactly half way: between 0 and 360 that is 180, the top of the arc.
    int index;
    int count;
    glm::vec3 expected;
};

// A span of 4 along +x (A left, B right) unless a case says otherwise.
const FoldCase kFoldCases[] = {
    { "both 360: first part on A", { 0, 0, 0 }, { 4, 0, 0 }, 360, 360, 0, 50, { 0, 0, 0 } },
    { "both 360: last part on A", { 0, 0, 0 }, { 4, 0, 0 }, 360, 360, 49, 50, { 0, 0, 0 } },
    { "both 0: first part on B", { 0, 0, 0 }, { 4, 0, 0 }, 0, 0, 0, 50, { 4, 0, 0 } },
    { "both 0: last part on B", { 0, 0, 0 }, { 4, 0, 0 }, 0, 0, 49, 50, { 4, 0, 0 } },
    { "360/0: part 0 on B", { 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 0, 51, { 4, 0, 0 } },
    { "360/0: last part on A", { 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 50, 51, { 0, 0, 0 } },
    { "360/0: middle part over the midpoint at half the span", { 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 25, 51, { 2, 2, 0 } },
    { "span along z arches upwards too", { 1, 0, 1 }, { 1, 0, 5 }, 360, 0, 25, 51, { 1, 2, 3 } },
    { "span from +x to -x arches upwards", { 4, 0, 0 }, { 0, 0, 0 }, 360, 0, 25, 51, { 2, 2, 0 } },
    { "quarter winding on both ends: above the midpoint", { 0, 0, 0 }, { 4, 0, 0 }, 180, 180, 10, 50, { 2, 2, 0 } },
    { "angles past 360 go on round the circle, under the span", { 0, 0, 0 }, { 4, 0, 0 }, 540, 540, 3, 50, { 2, -2, 0 } },
    { "negative angles wind the other way, under B's side", { 0, 0, 0 }, { 4, 0, 0 }, -180, -180, 7, 50, { 2, -2, 0 } },
    { "zero span: every part on the midpoint", { 3, 1, 3 }, { 3, 1, 3 }, 360, 0, 25, 51, { 3, 1, 3 } },
    { "raised ends keep the arc in their plane", { 0, 2, 0 }, { 4, 2, 0 }, 360, 0, 25, 51, { 2, 4, 0 } },
    { "a single part takes the far angle", { 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 0, 1, { 4, 0, 0 } },
};

// Each row of the table runs as a test of its own, so one failing row does not hide the others.
class FoldGeometry : public ::testing::TestWithParam<FoldCase> { };

TEST_P(FoldGeometry, PlacesThePartOnTheArc)
{
    const FoldCase& c = GetParam();
    SpringMesh::Placement placement = SpringMesh::placePart(c.a, c.b, c.nearAngle, c.farAngle, c.index, c.count);
    expectNear(placement.position, c.expected, c.name);
    // The rotation must be a unit quaternion in every row, also for the zero span, where the two
    // ends give no direction to derive it from.
    EXPECT_NEAR(glm::length(placement.rotation), 1.0f, kEps) << c.name;
}

// Feeds the whole table to the suite; a row added there is run without further registration.
INSTANTIATE_TEST_SUITE_P(SpringMesh, FoldGeometry, ::testing::ValuesIn(kFoldCases));

// A part turns by half its fold angle. On B the angle is 0 and its up stays +y; at the top the
// angle is 180, and a turn of 90 degrees brings up to -x for a span along +x.
TEST(SpringMeshGeometry, PartsTurnWithTheArcSoRingsFaceAlongTheChain)
{
    // At the top of the arc a part is turned a quarter round the span's normal: its up is along -span.
    auto top = SpringMesh::placePart({ 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 25, 51);
    glm::vec3 up = top.rotation * glm::vec3(0, 1, 0);
    expectNear(up, { -1, 0, 0 }, "up at the top");
    auto onB = SpringMesh::placePart({ 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 0, 51);
    expectNear(onB.rotation * glm::vec3(0, 1, 0), { 0, 1, 0 }, "up on B");
}

// The table holds both edges of each band, so a border shifted by one part is noticed. Bands go by
// index, not by share of the chain: everything from part 25 on has 0.3.
TEST(SpringMeshGeometry, ShakeWeightsFollowThePartBands)
{
    struct Band {
        int index;
        float weight;
    };
    const Band bands[] = { { 0, 0.3f }, { 4, 0.3f }, { 5, 0.6f }, { 9, 0.6f }, { 10, 1.0f }, { 19, 1.0f }, { 20, 0.6f },
        { 24, 0.6f }, { 25, 0.3f }, { 49, 0.3f } };
    for (const Band& band : bands)
        EXPECT_FLOAT_EQ(SpringMesh::shakeWeight(band.index), band.weight) << "part " << band.index;
}

// A body in a running world, with parts that carry a tap collider on their child "spring".
class SpringBody : public ::testing::Test {
protected:
    // The body hangs under A, as the holder of the parts, while B is a sibling of A. The step is
    // 0.02 s, so ten frames make 0.2 s. One frame is run here, after which the 50 parts are in
    // place.
    SpringBody()
        : runner(world, 0.02f)
    {
        world.build([&] {
            auto& root = world.createObject("Spring(Clone)");
            auto& a = world.createObject("A", root);
            auto& b = world.createObject("B", root);
            b.transform().setPosition({ 4, 0, 0 });
            auto& bodyObject = world.createObject("Spring", a);
            body = &bodyObject.addComponent<SpringMesh>();
            engine::set(*body, &SpringMesh::pointA, a);
            engine::set(*body, &SpringMesh::pointB, b);
            engine::set(*body, &SpringMesh::numberOfParts, 50);
            // Angles 360 and 0 spread the chain over the arc, part 0 on B and part 49 on A. It is
            // also the pose in which a shake is accepted.
            engine::set(*body, &SpringMesh::angleOfSpring, 360);
            engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 0);
            // Stands in for the part prefab. The body and the tests find the inner objects by
            // name, so the tap target must be called "spring" and have "WhichOne" below it.
            engine::set(*body, &SpringMesh::springPart, { "springPart", [](engine::GameObject& part) {
                auto& target = part.world().createObject("spring", part);
                target.addComponent<engine::BoxCollider>();
                part.world().createObject("WhichOne", target);
            } });
            pointB = b;
        });
        runner.step();
    }

    glm::vec3 partPosition(int i) const { return body->springParts[static_cast<std::size_t>(i)]->transform().position(); }

    // The runner is constructed on the world, so the world must be declared before it. The body is
    // owned by the world; the pointer here merely refers to it.
    engine::World world;
    engine::HeadlessRunner runner;
    SpringMesh* body { nullptr };
    engine::Ref<engine::GameObject> pointB;
};

TEST_F(SpringBody, BuildsItsPartsOnceWithTheirInnerObjects)
{
    ASSERT_EQ(body->springParts.size(), 50u);
    ASSERT_EQ(body->forAnimation.size(), 50u);
    EXPECT_TRUE(body->called);
    EXPECT_EQ(body->forAnimation[7]->name(), "WhichOne");
    // SetUp must be repeatable: a second run that built again would leave 100 parts.
    body->SetUp();
    EXPECT_EQ(body->springParts.size(), 50u) << "a second set-up builds nothing more";
}

TEST_F(SpringBody, FollowsItsEndsLateInEveryFrame)
{
    runner.step();
    expectNear(partPosition(0), { 4, 0, 0 }, "part 0 on B");
    expectNear(partPosition(49), { 0, 0, 0 }, "last part on A");
    pointB->transform().setPosition({ 8, 0, 0 });
    // With both angles at 360 all parts belong on A, so part 0 has to travel from B to the origin
    // within one frame, although B itself has just moved away to x 8.
    engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 360);
    runner.step();
    expectNear(partPosition(0), { 0, 0, 0 }, "folded onto A");
}

// A frame whose ends and angles are those of the last one may leave the parts as they stand, but only while
// nothing else has moved a part or what holds it: each of these is put back on the arc by the next frame.
TEST_F(SpringBody, PutsBackWhatMovedThoughTheEndsStayed)
{
    // Each entry changes something other than the ends and angles. A shortcut that compares only
    // those would miss all five.
    const struct {
        const char* what;
        std::function<void(SpringMesh&)> disturb;
    } cases[] = {
        { "a part moved", [](SpringMesh& b) { b.springParts[10]->transform().setLocalPosition({ 1, 2, 3 }); } },
        { "a part turned", [](SpringMesh& b) { b.springParts[10]->transform().setLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1))); } },
        { "the parts' holder moved", [](SpringMesh& b) { b.transform().setLocalPosition({ 0, 5, 0 }); } },
        { "the parts' holder turned", [](SpringMesh& b) { b.transform().setLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); } },
        { "a part given another holder", [](SpringMesh& b) { b.springParts[10]->transform().setParent(nullptr, false); } },
    };
    for (const auto& c : cases) {
        // A frame with unchanged ends comes first, so that any skipping of idle frames is already
        // in effect when the disturbance happens. The holder's offset is not undone between cases;
        // the expected values are in world space and do not depend on it.
        runner.step();
        c.disturb(*body);
        runner.step();
        // Part 10 is the one disturbed directly; the two end parts show that moving or turning the
        // holder is made good along the whole chain.
        for (int i : { 0, 10, 49 }) {
            const SpringMesh::Placement expected = SpringMesh::placePart({ 0, 0, 0 }, { 4, 0, 0 }, 360, 0, i, 50);
            expectNear(partPosition(i), expected.position, c.what);
            const glm::quat turned = body->springParts[static_cast<std::size_t>(i)]->transform().rotation();
            // A quaternion and its negative describe the same rotation, so the absolute dot
            // product is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(turned, expected.rotation)), 1.0f, kEps) << c.what << ", part " << i;
        }
    }
}

TEST_F(SpringBody, OnlyPositionLeavesThePartsUnturned)
{
    body->onlyPosition = true;
    // The identity rotation is far from what the arc would give: part 25 of 50 sits at about 184
    // degrees, hence a turn of about 92 degrees and a w near 0.7. That gap lets the checks tell
    // kept from recomputed.
    body->springParts[25]->transform().setRotation(glm::quat(1, 0, 0, 0));
    runner.step();
    glm::quat kept = body->springParts[25]->transform().rotation();
    EXPECT_NEAR(std::abs(kept.w), 1.0f, kEps) << "the rotation it had is kept";
    expectNear(partPosition(25), SpringMesh::placePart({ 0, 0, 0 }, { 4, 0, 0 }, 360, 0, 25, 50).position, "still placed");
    body->onlyPosition = false;
    runner.step();
    EXPECT_LT(std::abs(body->springParts[25]->transform().rotation().w), 0.99f);
}

TEST_F(SpringBody, InnerTwistFadesFromTheFirstPartToTheLast)
{
    body->onlyPosition = true;
    body->rotationEulerAngles = { 0, 100, 0 };
    runner.step();
    // The twist is read as a local angle of the inner object, so the part's own rotation on the
    // arc does not mix in. The first part gets the full 100 degrees and the last a tenth of it.
    EXPECT_NEAR(body->forAnimation[0]->transform().localEulerAngles().y, 100.0f, 1e-2f);
    EXPECT_NEAR(body->forAnimation[49]->transform().localEulerAngles().y, 10.0f, 1e-2f);
}

TEST_F(SpringBody, SetMovesTheRearEndOntoTheFront)
{
    body->SET = true;
    // A single frame with SET is enough to put A on B; B stays where it was.
    runner.step();
    expectNear(body->pointA->transform().position(), { 4, 0, 0 }, "A on B");
}

TEST_F(SpringBody, ReportsTookedOnlyAfterATravelEndedAndFarIs360)
{
    // The far angle alone is not enough: tooked stays false until GetBackSprings is set. After
    // that it follows the angle frame by frame, and 359 already clears it.
    engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 360);
    runner.step();
    EXPECT_FALSE(body->tooked) << "not maintained before GetBackSprings";
    body->GetBackSprings = true;
    runner.step();
    EXPECT_TRUE(body->tooked);
    engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 359);
    runner.step();
    EXPECT_FALSE(body->tooked);
}

TEST_F(SpringBody, ShakesAlongXOnlyWhileLyingFlatThenRestores)
{
    runner.step();
    // Resting positions, taken before the shake. Offsets are measured against these and not
    // against the previous frame, so drift would show up.
    std::vector<glm::vec3> before;
    for (int i = 0; i < 50; ++i)
        before.push_back(partPosition(i));
    body->CantMove();
    EXPECT_TRUE(body->shaking);
    bool moved = false;
    for (int frame = 0; frame < 10; ++frame) {
        runner.step();
        for (int i = 0; i < 50; ++i) {
            glm::vec3 offset = partPosition(i) - before[static_cast<std::size_t>(i)];
            EXPECT_NEAR(offset.y, 0.0f, kEps);
            EXPECT_NEAR(offset.z, 0.0f, kEps);
            // fade * m * g * m * c stays within m * m * c.
            EXPECT_LE(std::abs(offset.x), 0.25f * SpringMesh::shakeWeight(i) + kEps);
            moved = moved || std::abs(offset.x) > 1e-3f;
        }
    }
    EXPECT_TRUE(moved);
    // Long enough for the shake to run out. The parts must then be back on their resting places,
    // not at the last offset.
    runner.stepSeconds(0.5);
    EXPECT_FALSE(body->shaking);
    for (int i = 0; i < 50; ++i)
        expectNear(partPosition(i), before[static_cast<std::size_t>(i)], "restored");
}

TEST_F(SpringBody, MiddlePartsShakeMoreThanTheEnds)
{
    runner.step();
    glm::vec3 middle = partPosition(15);
    glm::vec3 end = partPosition(40);
    body->CantMove();
    runner.step(5);
    float middleOffset = std::abs(partPosition(15).x - middle.x);
    float endOffset = std::abs(partPosition(40).x - end.x);
    // Must hold before the division below; it also rules out a frame in which the swing happens to
    // pass through zero.
    ASSERT_GT(middleOffset, 1e-3f);
    // Parts 15 and 40 have weights 1.0 and 0.3. Their offsets in the same frame differ by just
    // that factor, which means that all parts swing in step.
    EXPECT_NEAR(endOffset / middleOffset, 0.3f, 1e-3f);
}

TEST_F(SpringBody, DoesNotShakeUnlessFlatNorTwice)
{
    // A far angle of 40 means that the spring is not lying flat, so the request is dropped and not
    // kept for later.
    engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 40);
    body->CantMove();
    EXPECT_FALSE(body->shaking);
    engine::set(*body, &SpringMesh::angleOfSpringForOtherSide, 0);
    runner.step();
    body->CantMoveBellow();
    ASSERT_TRUE(body->shaking);
    // Ten frames are 0.2 s; with the 0.3 s below, the check comes 0.5 s after the first request. A
    // second request that restarted the shake would push its end back.
    runner.step(10);
    body->CantMove(); // ignored: the first shake still runs and ends on time
    runner.stepSeconds(0.3);
    EXPECT_FALSE(body->shaking);
}

TEST_F(SpringBody, DeactivatedMidShakeDoesNotStayShaking)
{
    body->CantMove();
    runner.step(3);
    // Switching off the root stops the body's frames, so the flag has to be cleared by the
    // deactivation itself; no step is run before the check.
    body->gameObject().transform().root().gameObject().setActive(false);
    EXPECT_FALSE(body->shaking);
}

TEST_F(SpringBody, RemoveCollidersMovesEveryTapColliderFarBelow)
{
    body->RemoveColliders();
    for (const auto& part : body->springParts) {
        auto* collider = part->transform().find("spring")->gameObject().getComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // The colliders stay on their objects and just have their centre moved 100 units down, in
        // the local space of each tap target.
        EXPECT_EQ(collider->center(), glm::vec3(0, -100, 0));
    }
}

}
