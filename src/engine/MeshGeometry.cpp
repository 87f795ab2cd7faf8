/*
 * Turns a Mesh description into vertex and index lists, one function per shape, with
 * buildMeshGeometry choosing between them. Each shape function fills a fresh Builder, which hands
 * back the index of every vertex it stores so that triangles can refer to it. Segment counts are
 * clamped once at the entry, and the shape functions divide by them unchecked. meshKey condenses
 * the same description into a number, so it has to follow whatever fields the shapes read.
 */
#include "MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshGeometry geometry;

    // Normals may arrive at any length except zero, which would normalise to NaN; roundedRing
    // relies on this and passes unscaled gradients.
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal)
    {
        geometry.vertices.push_back({ position, glm::normalize(normal) });
        return static_cast<std::uint32_t>(geometry.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { geometry.indices.insert(geometry.indices.end(), { a, b, c }); }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat quad with one normal from four corners.
    void face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal)
    {
        // C++ does not fix the order in which these four calls run, so the corners may be stored
        // in any order. Each index still reaches its own parameter, but code must not assume they
        // are numbered a to d.
        quad(vertex(a, normal), vertex(b, normal), vertex(c, normal), vertex(d, normal));
    }
};

MeshGeometry box()
{
    Builder b;
    const glm::vec3 axes[3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    for (int axis = 0; axis < 3; ++axis) {
        // The remainder picks the other two axes in turn: for axis 1 the normal is Y, u is Z and v
        // is X. Each face has its own four corners, 24 in all, so the edges stay sharp.
        glm::vec3 n = axes[axis];
        glm::vec3 u = axes[(axis + 1) % 3];
        glm::vec3 v = axes[(axis + 2) % 3];
        for (float sign : { 1.0f, -1.0f }) {
            glm::vec3 c = n * (0.5f * sign);
            b.face(c - 0.5f * u - 0.5f * v, c + 0.5f * u - 0.5f * v, c + 0.5f * u + 0.5f * v, c - 0.5f * u + 0.5f * v, n * sign);
        }
    }
    return b.geometry;
}

MeshGeometry quad()
{
    Builder b;
    b.face({ -0.5f, -0.5f, 0 }, { 0.5f, -0.5f, 0 }, { 0.5f, 0.5f, 0 }, { -0.5f, 0.5f, 0 }, { 0, 0, -1 });
    return b.geometry;
}

// Each slice adds ten vertices, four for the wall and three for each cap triangle, so 24 segments
// give 240. Wall normals are radial and shade round, while the caps repeat the rim points with
// flat normals.
MeshGeometry cylinder(int segments)
{
    Builder b;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0));
        glm::vec3 d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 up(0, 0.5f, 0);
        b.quad(b.vertex(d0 * 0.5f - up, d0), b.vertex(d1 * 0.5f - up, d1), b.vertex(d1 * 0.5f + up, d1), b.vertex(d0 * 0.5f + up, d0));
        b.triangle(b.vertex(up, { 0, 1, 0 }), b.vertex(d1 * 0.5f + up, { 0, 1, 0 }), b.vertex(d0 * 0.5f + up, { 0, 1, 0 }));
        b.triangle(b.vertex(-up, { 0, -1, 0 }), b.vertex(d0 * 0.5f - up, { 0, -1, 0 }), b.vertex(d1 * 0.5f - up, { 0, -1, 0 }));
    }
    return b.geometry;
}

MeshGeometry sphere(int segments)
{
    Builder b;
    // 24 segments give 12 rings; without the floor of 4, a sphere of 3 segments would have a
    // single ring and no volume.
    int rings = std::max(4, segments / 2);
    for (int r = 0; r <= rings; ++r) {
        float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The column at s == segments repeats the one at 0, so the quads below need no
        // wrap-around. It also makes each row segments + 1 long, the stride that at() uses.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            b.vertex(n * 0.5f, r == 0 ? glm::vec3(0, 1, 0) : r == rings ? glm::vec3(0, -1, 0) : n);
        }
    }
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s)
            b.quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
    return b.geometry;
}

// A ring whose cross-section is an ellipse (half axes: radial a, vertical b) around the centre radius, with
// smooth normals, so that stacked rings read as one coiled wire. Open arcs are closed by flat elliptic caps.
MeshGeometry roundedRing(const Mesh& m)
{
    Builder b;
    float arc = std::clamp(m.arcDegrees, 0.0f, 360.0f) * kPi / 180.0f;
    float inner = std::max(0.0f, std::min(m.innerRadius, m.outerRadius));
    float outer = std::max(m.innerRadius, m.outerRadius);
    float centre = (inner + outer) * 0.5f;
    // Both half axes are divisors in the normal below, so a ring with no width or height gets a
    // tiny one instead of dividing by zero. Radii 0.4 and 0.5 give centre 0.45 and a 0.05.
    float a = std::max((outer - inner) * 0.5f, 1e-4f);
    float h = std::max(m.height * 0.5f, 1e-4f);
    int steps = m.segments;
    int around = std::clamp(m.profileSegments, 3, 64);
    glm::vec3 up(0, 1, 0);
    auto radial = [arc, steps](int i) {
        float angle = arc * static_cast<float>(i) / static_cast<float>(steps);
        return glm::vec3(std::cos(angle), 0, std::sin(angle));
    };
    auto first = static_cast<std::uint32_t>(b.geometry.vertices.size());
    for (int i = 0; i <= steps; ++i) {
        glm::vec3 d = radial(i);
        for (int k = 0; k <= around; ++k) {
            float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(around);
            glm::vec3 position = d * (centre + a * std::cos(t)) + up * (h * std::sin(t));
            // The gradient of the ellipse, not the direction from its centre: with a 0.1 and h
            // 0.05, t at 45 degrees leans up twice as much as outwards.
            glm::vec3 normal = d * (std::cos(t) / a) + up * (std::sin(t) / h);
            b.vertex(position, normal);
        }
    }
    auto at = [first, around](int i, int k) { return first + static_cast<std::uint32_t>(i * (around + 1) + k); };
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < around; ++k)
            b.quad(at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k));
    }
    // The tolerance absorbs rounding in the degree conversion, so that 360 degrees counts as
    // closed and gets no caps.
    if (arc < 2 * kPi - 1e-4f) {
        for (int end = 0; end < 2; ++end) {
            glm::vec3 d = radial(end == 0 ? 0 : steps);
            glm::vec3 tangent(-d.z, 0, d.x);
            glm::vec3 normal = end == 0 ? -tangent : tangent;
            std::uint32_t middle = b.vertex(d * centre, normal);
            // Holds only while the rim vertices are added directly after the middle. They repeat
            // the tube's end positions because the cap needs one flat normal.
            std::uint32_t ring = middle + 1;
            for (int k = 0; k <= around; ++k) {
                float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(around);
                b.vertex(d * (centre + a * std::cos(t)) + up * (h * std::sin(t)), normal);
            }
            for (int k = 0; k < around; ++k) {
                auto k0 = ring + static_cast<std::uint32_t>(k);
                if (end == 0)
                    b.triangle(middle, k0, k0 + 1);
                else
                    b.triangle(middle, k0 + 1, k0);
            }
        }
    }
    return b.geometry;
}

MeshGeometry ringSegment(const Mesh& m)
{
    if (m.profileSegments > 0)
        return roundedRing(m);
    Builder b;
    float arc = std::clamp(m.arcDegrees, 0.0f, 360.0f) * kPi / 180.0f;
    float inner = std::max(0.0f, std::min(m.innerRadius, m.outerRadius));
    float outer = std::max(m.innerRadius, m.outerRadius);
    float h = m.height * 0.5f;
    glm::vec3 up(0, 1, 0);
    for (int i = 0; i < m.segments; ++i) {
        float a0 = arc * static_cast<float>(i) / static_cast<float>(m.segments);
        float a1 = arc * static_cast<float>(i + 1) / static_cast<float>(m.segments);
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0));
        glm::vec3 d1(std::cos(a1), 0, std::sin(a1));
        b.face(d0 * inner + up * h, d0 * outer + up * h, d1 * outer + up * h, d1 * inner + up * h, up);
        b.face(d0 * inner - up * h, d1 * inner - up * h, d1 * outer - up * h, d0 * outer - up * h, -up);
        b.quad(b.vertex(d0 * outer - up * h, d0), b.vertex(d1 * outer - up * h, d1), b.vertex(d1 * outer + up * h, d1), b.vertex(d0 * outer + up * h, d0));
        // At inner radius 0 this wall would shrink to a line on the axis, so it is left out and
        // the ring becomes a solid wedge or disc.
        if (inner > 0)
            b.quad(b.vertex(d0 * inner - up * h, -d0), b.vertex(d0 * inner + up * h, -d0), b.vertex(d1 * inner + up * h, -d1), b.vertex(d1 * inner - up * h, -d1));
    }
    if (arc < 2 * kPi - 1e-4f && m.segments > 0) {
        glm::vec3 start(1, 0, 0);
        glm::vec3 end(std::cos(arc), 0, std::sin(arc));
        // Cap normals point backwards along the arc at its start and forwards at its end.
        glm::vec3 startNormal(0, 0, -1);
        // The direction of growing angle at the end: for 90 degrees the end lies on +Z and the
        // normal is -X.
        glm::vec3 endNormal(-std::sin(arc), 0, std::cos(arc));
        b.face(start * inner - up * h, start * outer - up * h, start * outer + up * h, start * inner + up * h, startNormal);
        b.face(end * inner - up * h, end * inner + up * h, end * outer + up * h, end * outer - up * h, endNormal);
    }
    return b.geometry;
}

}

MeshGeometry buildMeshGeometry(const Mesh& mesh)
{
    // Fewer than 3 segments cannot enclose a volume, but a ring arc may be a single step, so the
    // ring case clamps the original count again from 1.
    int segments = std::clamp(mesh.segments, 3, 256);
    switch (mesh.shape) {
    case MeshShape::Box:
        return box();
    case MeshShape::Quad:
        return quad();
    case MeshShape::Cylinder:
        return cylinder(segments);
    case MeshShape::Sphere:
        return sphere(segments);
    case MeshShape::RingSegment: {
        Mesh ring = mesh;
        ring.segments = std::clamp(mesh.segments, 1, 256);
        return ringSegment(ring);
    }
    }
    return {};
}

// Any field that comes to affect a shape must be mixed in here, or different meshes would share
// geometry. Counts go in unclamped, so cylinders of 2 and 3 segments get separate keys for equal
// geometry: a lost share, not a wrong one.
std::uint64_t meshKey(const Mesh& mesh)
{
    std::uint64_t key = static_cast<std::uint64_t>(mesh.shape) + 1;
    // Multiplying by an odd number and adding can be undone modulo 2^64, so two keys differ
    // whenever just one mixed value differs.
    auto mix = [&key](std::uint64_t v) { key = (key ^ v) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull; };
    if (mesh.shape != MeshShape::Box && mesh.shape != MeshShape::Quad)
        mix(static_cast<std::uint64_t>(mesh.segments));
    if (mesh.shape == MeshShape::RingSegment) {
        for (float f : { mesh.innerRadius, mesh.outerRadius, mesh.height, mesh.arcDegrees }) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            mix(bits);
        }
        mix(static_cast<std::uint64_t>(mesh.profileSegments));
    }
    return key;
}

}
