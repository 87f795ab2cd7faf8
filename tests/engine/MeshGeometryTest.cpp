/*
 * Checks the geometry built for each mesh shape and the keys that tell geometries apart. A table
 * pairs shapes with their expected bounds, and one parameterised test builds each of them and
 * checks extents, normals and indices. Separate tests cover the radii of a ring, the normals of a
 * rounded ring and which fields change a key. The tests share no state.
 */
#include "engine/MeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    Mesh mesh;
    glm::vec3 boundsMin, boundsMax;
};

// Ring rows give inner radius, outer radius, height, arc in degrees, segments and optionally
// profile segments. Height is centred on y = 0, so 0.3 gives -0.15 to 0.15. Segment counts matter:
// 32 evenly spaced steps of 11.25 degrees put a vertex exactly on each axis, while 30 would reach
// only 0.5 * cos(6 degrees) = 0.497 on some and miss the tolerance.
const ShapeCase kShapes[] = {
    { "box", Mesh { MeshShape::Box }, { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f } },
    { "quad", Mesh { MeshShape::Quad }, { -0.5f, -0.5f, 0 }, { 0.5f, 0.5f, 0 } },
    { "cylinder", Mesh { MeshShape::Cylinder, 0, 0, 0, 0, 32 }, { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f } },
    { "sphere", Mesh { MeshShape::Sphere, 0, 0, 0, 0, 32 }, { -0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, 0.5f } },
    { "half ring", Mesh { MeshShape::RingSegment, 0.4f, 0.5f, 0.1f, 180, 16 }, { -0.5f, -0.05f, 0 }, { 0.5f, 0.05f, 0.5f } },
    { "quarter ring", Mesh { MeshShape::RingSegment, 0.2f, 1.0f, 0.3f, 90, 8 }, { 0, -0.15f, 0 }, { 1.0f, 0.15f, 1.0f } },
    { "rounded ring", Mesh { MeshShape::RingSegment, 0.4f, 0.5f, 0.1f, 360, 32, 8 }, { -0.5f, -0.05f, -0.5f }, { 0.5f, 0.05f, 0.5f } },
    { "rounded half ring", Mesh { MeshShape::RingSegment, 0.4f, 0.5f, 0.1f, 180, 16, 8 }, { -0.5f, -0.05f, 0 }, { 0.5f, 0.05f, 0.5f } },
};

class MeshGeometryTest : public ::testing::TestWithParam<ShapeCase> { };

}

TEST_P(MeshGeometryTest, FitsItsBoundsWithUnitNormalsAndValidTriangles)
{
    MeshGeometry g = buildMeshGeometry(GetParam().mesh);
    ASSERT_FALSE(g.vertices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : g.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], GetParam().boundsMin[axis], 1e-4f) << axis;
        EXPECT_NEAR(hi[axis], GetParam().boundsMax[axis], 1e-4f) << axis;
    }
    for (std::uint32_t i : g.indices)
        ASSERT_LT(i, g.vertices.size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshGeometryTest, ::testing::ValuesIn(kShapes), [](const auto& param) {
    std::string name = param.param.name;
    // GoogleTest does not accept spaces in test names: "half ring" becomes half_ring.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST(MeshGeometryTest, RingVerticesStayBetweenTheRadiiAndKeysTellGeometriesApart)
{
    Mesh ring { MeshShape::RingSegment, 0.3f, 0.5f, 0.1f, 270, 12 };
    for (const MeshVertex& v : buildMeshGeometry(ring).vertices) {
        // Only vertices can be held to the inner radius. Each segment spans 22.5 degrees, so the
        // middle of a straight inner edge lies at 0.3 * cos(11.25 degrees) = 0.294.
        float r = std::hypot(v.position.x, v.position.z);
        EXPECT_GE(r, 0.3f - 1e-4f);
        EXPECT_LE(r, 0.5f + 1e-4f);
    }
    Mesh other = ring;
    other.arcDegrees = 180;
    EXPECT_NE(meshKey(ring), meshKey(other));
    EXPECT_EQ(meshKey(ring), meshKey(Mesh(ring)));
    EXPECT_NE(meshKey(Mesh { MeshShape::Box }), meshKey(Mesh { MeshShape::Quad }));
    Mesh box1 { MeshShape::Box };
    Mesh box2 { MeshShape::Box };
    // Segments do not shape a box, so the key must ignore them and let both boxes count as one
    // geometry.
    box2.segments = 7;
    EXPECT_EQ(meshKey(box1), meshKey(box2));
}

// A rounded ring is a wire: every normal off the caps points away from the wire's centre line, so light
// falls on it as on a tube, and the profile is part of what tells two geometries apart.
TEST(MeshGeometryTest, RoundedRingNormalsPointAwayFromTheWire)
{
    Mesh ring { MeshShape::RingSegment, 0.3f, 0.5f, 0.08f, 360, 24, 6 };
    MeshGeometry g = buildMeshGeometry(ring);
    for (const MeshVertex& v : g.vertices) {
        glm::vec3 radial = glm::normalize(glm::vec3(v.position.x, 0, v.position.z));
        // The centre line runs midway between the radii: (0.3 + 0.5) / 2 = 0.4.
        glm::vec3 wireCentre = radial * 0.4f;
        EXPECT_GT(glm::dot(v.normal, v.position - wireCentre), 0.0f);
    }
    Mesh flat = ring;
    flat.profileSegments = 0;
    EXPECT_NE(meshKey(ring), meshKey(flat));
    EXPECT_GT(g.indices.size(), buildMeshGeometry(flat).indices.size());
}
