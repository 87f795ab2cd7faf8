/*
 * Checks the oriented box maths against answers reached in other ways: an edge-against-solid
 * reference, Bullet when its header is found, sampled points and rays worked out by hand.
 * RandomBoxes supplies pairs from a fixed seed, and robustAnswer sorts them into overlapping,
 * apart and too close to call. Only the clear pairs reach the comparison with boxesOverlap.
 * Further tests cover boxes taken from mirrored and flattened matrices, and rays and spheres.
 */
#include "engine/Camera.h"
#include "engine/MathUtil.h"
#include "engine/OrientedBoxMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>

#if __has_include(<btBulletCollisionCommon.h>)
#include <btBulletCollisionCommon.h>
// Without the header the Bullet comparison is not compiled, and the remaining tests still run.
#define COILIX_HAVE_BULLET 1
#endif

using namespace engine;

namespace {

// ---- A brute-force reference: two boxes meet exactly when an edge of one meets the other solid --------------

glm::vec3 corner(const OrientedBox& box, int bits)
{
    // Bit i of bits picks the positive side on axis i: 5, binary 101, is the corner on the
    // positive side of axes 0 and 2 and the negative side of axis 1.
    glm::vec3 p = box.center;
    for (int i = 0; i < 3; ++i)
        p += box.axes[i] * box.halfExtents[i] * ((bits >> i & 1) ? 1.0f : -1.0f);
    return p;
}

// Clips the segment against the box's three pairs of parallel faces, keeping the part from enter
// to leave as fractions of its length. On an axis with start -2, delta 4 and half 1 the segment is
// inside from 0.25 to 0.75. A segment wholly inside keeps 0 to 1 and counts as meeting. The axes
// must have unit length, or the projections would not compare with the half extents.
bool segmentMeetsBox(const glm::vec3& from, const glm::vec3& to, const OrientedBox& box)
{
    double enter = 0;
    double leave = 1;
    for (int i = 0; i < 3; ++i) {
        double start = glm::dot(glm::dvec3(from - box.center), glm::dvec3(box.axes[i]));
        double delta = glm::dot(glm::dvec3(to - from), glm::dvec3(box.axes[i]));
        double half = box.halfExtents[i];
        // Parallel to these faces, the segment is between them along its whole length or not at
        // all. Dividing by delta would give infinities or NaN, so this axis either rejects the
        // segment or leaves the interval alone.
        if (std::abs(delta) < 1e-15) {
            if (start < -half || start > half)
                return false;
            continue;
        }
        double t0 = (-half - start) / delta;
        double t1 = (half - start) / delta;
        // A negative delta swaps t0 and t1, hence the min and max.
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        // Equal values are a touch in a single point, which counts as meeting.
        if (enter > leave)
            return false;
    }
    return true;
}

bool someEdgeMeets(const OrientedBox& edges, const OrientedBox& solid)
{
    for (int bits = 0; bits < 8; ++bits) {
        for (int axis = 0; axis < 3; ++axis) {
            // Corners that differ in one bit share an edge. Setting the bit changes nothing when
            // it is already set, so each of the 12 edges is tried once, from its negative end.
            int other = bits | (1 << axis);
            if (other != bits && segmentMeetsBox(corner(edges, bits), corner(edges, other), solid))
                return true;
        }
    }
    return false;
}

bool referenceOverlap(const OrientedBox& a, const OrientedBox& b)
{
    // Both directions are needed. When a small box lies wholly inside a large one, the large box's
    // edges miss it, and only the small box's edges meet the other solid.
    return someEdgeMeets(a, b) || someEdgeMeets(b, a);
}

// A negative amount shrinks the box. It must stay below the smallest half extent: the thinnest
// random box has 0.015, and the largest margin used is 0.005.
OrientedBox grown(OrientedBox box, float by)
{
    box.halfExtents += glm::vec3(by);
    return box;
}

// 1 or 0 when the answer holds with the boxes shrunk and grown by `margin` on every side; -1 for a near
// touch, where rounding may decide either way.
int robustAnswer(const OrientedBox& a, const OrientedBox& b, float margin)
{
    bool inner = referenceOverlap(grown(a, -margin), grown(b, -margin));
    bool outer = referenceOverlap(grown(a, margin), grown(b, margin));
    return inner == outer ? (inner ? 1 : 0) : -1;
}

// A seed repeats the same boxes within one build. The standard leaves the algorithms of its
// distributions to the library, so case numbers need not match between toolchains.
class RandomBoxes {
public:
    explicit RandomBoxes(unsigned seed)
        : m_rng(seed)
    {
    }
    OrientedBox next()
    {
        std::uniform_real_distribution<float> position(-1.3f, 1.3f);
        std::uniform_real_distribution<float> extent(0.03f, 1.5f);
        std::uniform_real_distribution<float> angle(0, 360);
        glm::vec3 size(extent(m_rng), extent(m_rng), extent(m_rng));
        // Every tenth box is a flat plate, as tap targets are.
        if (m_count++ % 10 == 0)
            size.z = 0.03f;
        // The pose only turns and moves, so size holds the true edge lengths and the half extents
        // come out as half of it.
        glm::mat4 pose = glm::translate(glm::mat4(1), glm::vec3(position(m_rng), position(m_rng), position(m_rng)))
            * glm::mat4_cast(eulerDegrees(angle(m_rng), angle(m_rng), angle(m_rng)));
        return orientedBoxFromMatrix(pose, glm::vec3(0), size);
    }

private:
    std::mt19937 m_rng;
    // Counts boxes, not pairs. The tests draw two boxes per case, so the plates, numbers 0, 10, 20
    // and so on, always come first in their pair, in every fifth case.
    int m_count { 0 };
};

TEST(OrientedBox, SeparatingAxisTestAgreesWithEdgeReference)
{
    RandomBoxes boxes(11);
    int overlapping = 0;
    int apart = 0;
    for (int i = 0; i < 40000; ++i) {
        OrientedBox a = boxes.next();
        OrientedBox b = boxes.next();
        int expected = robustAnswer(a, b, 1e-5f);
        // Too close to call: rounding could tip either method, so the pair is left out of both
        // counts.
        if (expected < 0)
            continue;
        ASSERT_EQ(boxesOverlap(a, b), expected == 1) << "case " << i;
        (expected ? overlapping : apart)++;
    }
    // Both answers must be well represented or the comparison proves little.
    EXPECT_GT(overlapping, 4000);
    EXPECT_GT(apart, 8000);
}

#ifdef COILIX_HAVE_BULLET
btTransform bulletPose(const OrientedBox& box)
{
    // btMatrix3x3 takes its values row by row while the axes are columns, so the first row holds
    // the x of each axis. Passing the axes as rows would give the inverse rotation.
    btMatrix3x3 basis(box.axes[0].x, box.axes[1].x, box.axes[2].x, box.axes[0].y, box.axes[1].y, box.axes[2].y, box.axes[0].z,
        box.axes[1].z, box.axes[2].z);
    return btTransform(basis, btVector3(box.center.x, box.center.y, box.center.z));
}

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    bool touching { false };
    // The smallest distance reported; negative means penetration. It stays at 1e9 when there is no
    // contact point, and serves only the failure message.
    float deepest { 1e9f };
    int count { 0 };
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override
    {
        ++count;
        deepest = std::min(deepest, point.getDistance());
        // Bullet may also report points that are still slightly apart, so a reported point alone
        // does not mean touching.
        if (point.getDistance() <= 0)
            touching = true;
        return 0;
    }
};

TEST(OrientedBox, SeparatingAxisTestAgreesWithBullet)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld collisionWorld(&dispatcher, &broadphase, &configuration);
    // Bullet's dedicated box-box detector is approximate for edge-edge contact (it reports clear
    // edge crossings as a millimetre apart); its general convex path (GJK and EPA) is the sound reference.
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
        configuration.getCollisionAlgorithmCreateFunc(CONVEX_SHAPE_PROXYTYPE, CONVEX_SHAPE_PROXYTYPE));
    RandomBoxes boxes(23);
    int overlapping = 0;
    int apart = 0;
    for (int i = 0; i < 20000; ++i) {
        OrientedBox a = boxes.next();
        OrientedBox b = boxes.next();
        // Bullet works in single precision with its own contact tolerances: judge only clear cases.
        int expected = robustAnswer(a, b, 0.005f);
        if (expected < 0)
            continue;
        // btBoxShape takes half extents, as OrientedBox stores them. The collision objects keep
        // only pointers to the shapes, so the shapes are declared first and outlive them.
        btBoxShape shapeA(btVector3(a.halfExtents.x, a.halfExtents.y, a.halfExtents.z));
        btBoxShape shapeB(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z));
        // A margin rounds the corners; keep it far below the tolerance of the comparison.
        shapeA.setMargin(1e-4f);
        shapeB.setMargin(1e-4f);
        btCollisionObject objectA;
        btCollisionObject objectB;
        objectA.setCollisionShape(&shapeA);
        objectB.setCollisionShape(&shapeB);
        objectA.setWorldTransform(bulletPose(a));
        objectB.setWorldTransform(bulletPose(b));
        PenetrationCallback callback;
        // Tests this one pair directly, so the objects never have to be added to the collision
        // world.
        collisionWorld.contactPairTest(&objectA, &objectB, callback);
        ASSERT_EQ(callback.touching, expected == 1) << "Bullet disagrees with the reference, case " << i << " extents " << a.halfExtents.x << "," << a.halfExtents.y << "," << a.halfExtents.z << " / " << b.halfExtents.x << "," << b.halfExtents.y << "," << b.halfExtents.z << " centres " << glm::length(a.center - b.center) << " sat " << boxesOverlap(a, b) << " contacts " << callback.count << " deepest " << callback.deepest;
        // Bullet and the reference agree by now, so a failure here points at boxesOverlap.
        ASSERT_EQ(boxesOverlap(a, b), callback.touching) << "case " << i;
        (expected ? overlapping : apart)++;
    }
    EXPECT_GT(overlapping, 2000);
    EXPECT_GT(apart, 2000);
}
#endif

// ---- Boxes from matrices ---------------------------------------------------------------------------------------

TEST(OrientedBox, MirroredAndFlattenedScalesGiveTrueBoxes)
{
    // The scale is applied after the turn and stretches the turned axes unevenly. Columns 0 and 2
    // are no longer perpendicular (their dot product is about 2.165 in size), while column 1 still
    // is to both.
    glm::mat4 mirrored = glm::scale(glm::mat4(1), glm::vec3(-2, 1, 3)) * glm::mat4_cast(eulerDegrees(0, 30, 0));
    OrientedBox box = orientedBoxFromMatrix(mirrored, glm::vec3(0.5f, 0, 0), glm::vec3(1, 2, 1));
    EXPECT_NEAR(glm::dot(box.axes[0], box.axes[1]), 0, 1e-6f);
    EXPECT_NEAR(glm::dot(box.axes[1], box.axes[2]), 0, 1e-6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(box.axes[i]), 1, 1e-6f);
    EXPECT_NEAR(box.halfExtents.y, 1, 1e-5f);
    // The negative scale must not end up as a negative half extent.
    EXPECT_GT(box.halfExtents.x, 0);

    glm::mat4 flat = glm::scale(glm::mat4(1), glm::vec3(1, 0, 1));
    OrientedBox plate = orientedBoxFromMatrix(flat, glm::vec3(0), glm::vec3(1));
    // A zero scale leaves a column without length or direction, so the axis cannot come from
    // normalising it. It must still be a unit vector along y, of either sign.
    EXPECT_EQ(plate.halfExtents.y, 0);
    EXPECT_NEAR(plate.halfExtents.x, 0.5f, 1e-6f);
    EXPECT_NEAR(plate.halfExtents.z, 0.5f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(plate.axes[1], glm::vec3(0, 1, 0))), 1, 1e-6f);
    // A plate still touches a box across it.
    OrientedBox across;
    // Reaches from y = -0.1 to 0.5, across the plate at y = 0.
    across.center = { 0, 0.2f, 0 };
    across.halfExtents = { 0.1f, 0.3f, 0.1f };
    EXPECT_TRUE(boxesOverlap(plate, across));
}

// ---- Rays and spheres ------------------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    // Compared only when hits is true.
    float distance;
};

// Against a unit box at the origin turned 45 degrees about Y: its corners reach x = +-0.7071.
const RayCase kRays[] = {
    { "HeadOnToTheCorner", { -5, 0, 0 }, { 1, 0, 0 }, 100, true, 5 - 0.70710678f },
    { "BeyondReach", { -5, 0, 0 }, { 1, 0, 0 }, 4, false, 0 },
    { "PassesAbove", { -5, 0.6f, 0 }, { 1, 0, 0 }, 100, false, 0 },
    { "PointsAway", { -5, 0, 0 }, { -1, 0, 0 }, 100, false, 0 },
    { "StartsInside", { 0, 0, 0 }, { 1, 0, 0 }, 100, false, 0 },
    { "DownOntoTheTop", { 0, 3, 0 }, { 0, -1, 0 }, 100, true, 2.5f },
    { "MissesTheTurnedCornerGap", { -5, 0, 0.72f }, { 1, 0, 0 }, 100, false, 0 },
};

class RayTest : public ::testing::TestWithParam<RayCase> { };

// The numbers tell a turned box from an unturned one: head-on the hit is at 5 - 0.7071 = 4.2929,
// where an unturned box would give 4.5. A reach of 4 falls short of that. A ray that starts inside
// counts as a miss.
TEST_P(RayTest, HitsTheTurnedBoxWhereExpected)
{
    const RayCase& c = GetParam();
    OrientedBox box = orientedBoxFromMatrix(glm::mat4_cast(eulerDegrees(0, 45, 0)), glm::vec3(0), glm::vec3(1));
    float distance = -1;
    ASSERT_EQ(rayHitsBox(Ray { c.origin, glm::normalize(c.direction) }, box, c.maxDistance, distance), c.hits);
    if (c.hits) {
        EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rays, RayTest, ::testing::ValuesIn(kRays),
    [](const ::testing::TestParamInfo<RayCase>& param) { return std::string(param.param.name); });

TEST(OrientedBox, SphereTestsAgreeWithSampledSurface)
{
    OrientedBox box = orientedBoxFromMatrix(glm::mat4_cast(eulerDegrees(20, 45, 10)), glm::vec3(0), glm::vec3(1, 0.4f, 2));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(-2, 2);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 2000; ++i) {
        glm::vec3 center(coordinate(rng), coordinate(rng), coordinate(rng));
        float radius = 0.5f;
        // Reference: the nearest of many points inside the box, refined along each axis.
        float nearest = std::numeric_limits<float>::max();
        for (int s = 0; s < 400; ++s) {
            glm::vec3 p = box.center;
            // Stretching by 1.3 before the clamp puts about 23 percent of the draws exactly on a
            // face, so faces, edges and corners, where the nearest point of an outside centre
            // lies, are sampled well.
            for (int k = 0; k < 3; ++k)
                p += box.axes[k] * box.halfExtents[k] * std::clamp(unit(rng) * 1.3f, -1.0f, 1.0f);
            nearest = std::min(nearest, glm::length(p - center));
        }
        float exact = glm::length(closestPointInBox(box, center) - center);
        // The samples give only an upper bound, because no point of the box may be nearer than the
        // exact one. The small slack covers rounding.
        EXPECT_LE(exact, nearest + 1e-5f);
        // Leaves out spheres that barely touch, where rounding could decide.
        if (std::abs(exact - radius) > 1e-3f) {
            EXPECT_EQ(sphereOverlapsBox(center, radius, box), exact < radius);
        }
    }
    float distance = 0;
    EXPECT_TRUE(rayHitsSphere(Ray { { 0, 0, -5 }, { 0, 0, 1 } }, { 0, 0, 0 }, 1, 10, distance));
    EXPECT_NEAR(distance, 4, 1e-5f);
    // As with boxes, a ray that starts inside the sphere is a miss.
    EXPECT_FALSE(rayHitsSphere(Ray { { 0, 0, 0 }, { 0, 0, 1 } }, { 0, 0, 0 }, 1, 10, distance));
    EXPECT_FALSE(rayHitsSphere(Ray { { 0, 1.01f, -5 }, { 0, 0, 1 } }, { 0, 0, 0 }, 1, 10, distance));
}

}
