#include "OrientedBoxMath.h"

#include "Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

    // A degenerate column (zero scale) still needs a unit axis at right angles to the others.
    glm::vec3 perpendicularTo(const glm::vec3& v)
    {
        // Crossing with a nearly parallel vector would give almost zero, so X is used unless v
        // already points mostly along it.
        glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        return glm::normalize(glm::cross(v, other));
    }

    glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback)
    {
        float length = glm::length(v);
        return length > 1e-12f ? v / length : fallback;
    }

}

OrientedBox orientedBoxFromMatrix(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size)
{
    const glm::vec3 column[3] = { glm::vec3(localToWorld[0]), glm::vec3(localToWorld[1]), glm::vec3(localToWorld[2]) };
    // The common case, rotation and scale without shear, needs no squaring up.
    glm::vec3 lengths(glm::length(column[0]), glm::length(column[1]), glm::length(column[2]));
    if (lengths.x > 1e-12f && lengths.y > 1e-12f && lengths.z > 1e-12f) {
        // One division per axis, not three: placing boxes is most of the trigger pass.
        glm::vec3 u0 = column[0] * (1.0f / lengths.x);
        glm::vec3 u1 = column[1] * (1.0f / lengths.y);
        glm::vec3 u2 = column[2] * (1.0f / lengths.z);
        constexpr float square = 1e-5f;
        if (std::abs(glm::dot(u0, u1)) < square && std::abs(glm::dot(u0, u2)) < square && std::abs(glm::dot(u1, u2)) < square) {
            OrientedBox box;
            box.center = glm::vec3(localToWorld * glm::vec4(center, 1));
            box.axes[0] = u0;
            box.axes[1] = u1;
            box.axes[2] = u2;
            box.halfExtents = 0.5f * glm::abs(size) * lengths;
            return box;
        }
    }
    // Square up the longest columns first, so that a flattened axis (zero scale) takes its direction from
    // the other two instead of spoiling them.
    int order[3] = { 0, 1, 2 };
    std::sort(order, order + 3, [&](int a, int b) { return glm::length(column[a]) > glm::length(column[b]); });
    OrientedBox box;
    box.center = glm::vec3(localToWorld * glm::vec4(center, 1));
    glm::vec3 first = unitOr(column[order[0]], glm::vec3(1, 0, 0));
    glm::vec3 second = column[order[1]] - glm::dot(column[order[1]], first) * first;
    box.axes[order[0]] = first;
    box.axes[order[1]] = unitOr(second, perpendicularTo(first));
    box.axes[order[2]] = glm::cross(box.axes[order[0]], box.axes[order[1]]);
    // Extents measured along the squared-up axes: exact when the columns were orthogonal already.
    for (int i = 0; i < 3; ++i)
        box.halfExtents[i] = 0.5f * std::abs(size[i]) * std::abs(glm::dot(column[i], box.axes[i]));
    return box;
}

Aabb boundsOf(const OrientedBox& box)
{
    // Adds up how far the half axes reach along each world axis. A unit cube turned 45 degrees
    // about Y reaches 0.5 * 0.707 twice, 0.707, along X and Z.
    glm::vec3 reach(0);
    for (int i = 0; i < 3; ++i)
        reach += glm::abs(box.axes[i]) * box.halfExtents[i];
    return { box.center - reach, box.center + reach };
}

namespace {

#if defined(__SSE2__)

    // One box's numbers four lanes at a time: the columns of the matrix are already four floats each. Every
    // lane does the scalar path's operations in its order (no fused multiply-add on the baseline target), so
    // the boxes are the same to the bit.
    // OrientedBox and Aabb are vectors of three floats laid end to end. Each is written with a four-lane store
    // that spills one lane into the next vector, which the next store then covers, and the last with three
    // lanes exactly. Straight into the box: read back through a buffer, stores that overlap the loads' spans
    // stall the processor (no store forwarding).
    static_assert(sizeof(OrientedBox) == 15 * sizeof(float) && std::is_standard_layout_v<OrientedBox>);
    static_assert(sizeof(Aabb) == 6 * sizeof(float) && std::is_standard_layout_v<Aabb>);

    void storeSpilling(float* at, __m128 lanes) { _mm_storeu_ps(at, lanes); }

    void storeThree(float* at, __m128 lanes)
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(at), lanes);
        _mm_store_ss(at + 2, _mm_movehl_ps(lanes, lanes));
    }

    __m128 lane(__m128 v, int index)
    {
        switch (index) {
        case 0: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        case 1: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        default: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
        }
    }

    // False for a degenerate or sheared matrix, which takes the general path.
    bool placeSquareBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, OrientedBox& box, Aabb& bounds)
    {
        const __m128 absolute = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 c0 = _mm_loadu_ps(&localToWorld[0][0]);
        const __m128 c1 = _mm_loadu_ps(&localToWorld[1][0]);
        const __m128 c2 = _mm_loadu_ps(&localToWorld[2][0]);
        const __m128 c3 = _mm_loadu_ps(&localToWorld[3][0]);
        // Rows: lane i of row k is column i's k-th number.
        __m128 r0 = c0, r1 = c1, r2 = c2, r3 = c3;
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        const __m128 lengths = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(r0, r0), _mm_mul_ps(r1, r1)), _mm_mul_ps(r2, r2)));
        if ((_mm_movemask_ps(_mm_cmpgt_ps(lengths, _mm_set1_ps(1e-12f))) & 7) != 7)
            return false;
        const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), lengths);
        // The unit columns, and the same numbers as rows for their dot products: lanes (u0.u1, u1.u2, u2.u0).
        const __m128 u0 = _mm_mul_ps(c0, lane(inverse, 0));
        const __m128 u1 = _mm_mul_ps(c1, lane(inverse, 1));
        const __m128 u2 = _mm_mul_ps(c2, lane(inverse, 2));
        const __m128 t0 = _mm_mul_ps(r0, inverse);
        const __m128 t1 = _mm_mul_ps(r1, inverse);
        const __m128 t2 = _mm_mul_ps(r2, inverse);
        auto next = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)); };
        const __m128 dots = _mm_add_ps(_mm_add_ps(_mm_mul_ps(t0, next(t0)), _mm_mul_ps(t1, next(t1))), _mm_mul_ps(t2, next(t2)));
        if ((_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(dots, absolute), _mm_set1_ps(1e-5f))) & 7) != 7)
            return false;
        const __m128 sizes = _mm_and_ps(_mm_set_ps(0, size.z, size.y, size.x), absolute);
        const __m128 half = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), sizes), lengths);
        const __m128 placed = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(center.x)), _mm_mul_ps(c1, _mm_set1_ps(center.y))),
            _mm_add_ps(_mm_mul_ps(c2, _mm_set1_ps(center.z)), c3));
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_and_ps(u0, absolute), lane(half, 0)), _mm_mul_ps(_mm_and_ps(u1, absolute), lane(half, 1))),
            _mm_mul_ps(_mm_and_ps(u2, absolute), lane(half, 2)));
        float* boxOut = reinterpret_cast<float*>(&box);
        storeSpilling(boxOut, placed);
        storeSpilling(boxOut + 3, u0);
        storeSpilling(boxOut + 6, u1);
        storeSpilling(boxOut + 9, u2);
        storeThree(boxOut + 12, half);
        float* boundsOut = reinterpret_cast<float*>(&bounds);
        storeSpilling(boundsOut, _mm_sub_ps(placed, reach));
        storeThree(boundsOut + 3, _mm_add_ps(placed, reach));
        return true;
    }

#else

    float lengthOf(const float* v) { return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]); }
    float dotOf(const float* a, const float* b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; }

    // Written out by hand in the order glm evaluates orientedBoxFromMatrix and boundsOf; false for a degenerate
    // or sheared matrix, which takes the general path.
    bool placeSquareBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, OrientedBox& box, Aabb& bounds)
    {
        const float* column[4] = { &localToWorld[0][0], &localToWorld[1][0], &localToWorld[2][0], &localToWorld[3][0] };
        const float lengths[3] = { lengthOf(column[0]), lengthOf(column[1]), lengthOf(column[2]) };
        if (!(lengths[0] > 1e-12f && lengths[1] > 1e-12f && lengths[2] > 1e-12f))
            return false;
        float unit[3][3];
        for (int i = 0; i < 3; ++i) {
            const float inverse = 1.0f / lengths[i];
            for (int k = 0; k < 3; ++k)
                unit[i][k] = column[i][k] * inverse;
        }
        constexpr float square = 1e-5f;
        if (!(std::abs(dotOf(unit[0], unit[1])) < square && std::abs(dotOf(unit[0], unit[2])) < square
                && std::abs(dotOf(unit[1], unit[2])) < square))
            return false;
        float half[3];
        for (int i = 0; i < 3; ++i)
            half[i] = 0.5f * std::abs(size[i]) * lengths[i];
        for (int k = 0; k < 3; ++k) {
            float placed = (column[0][k] * center.x + column[1][k] * center.y) + (column[2][k] * center.z + column[3][k]);
            float reach = (std::abs(unit[0][k]) * half[0] + std::abs(unit[1][k]) * half[1]) + std::abs(unit[2][k]) * half[2];
            box.center[k] = placed;
            bounds.min[k] = placed - reach;
            bounds.max[k] = placed + reach;
        }
        for (int i = 0; i < 3; ++i) {
            box.axes[i] = glm::vec3(unit[i][0], unit[i][1], unit[i][2]);
            box.halfExtents[i] = half[i];
        }
        return true;
    }

#endif

}

// The same boxes as orientedBoxFromMatrix and boundsOf, to the bit; the temporaries glm builds there cost more
// than the arithmetic on a thousand boxes a step.
void placeBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, OrientedBox& box, Aabb& bounds)
{
    if (placeSquareBox(localToWorld, center, size, box, bounds))
        return;
    box = orientedBoxFromMatrix(localToWorld, center, size);
    bounds = boundsOf(box);
}

Aabb boundsOfSphere(const glm::vec3& center, float radius)
{
    return { center - glm::vec3(radius), center + glm::vec3(radius) };
}

bool boundsOverlap(const Aabb& a, const Aabb& b)
{
    // The boxes are apart as soon as their intervals on one axis do not meet, so all three must.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z
        && b.min.z <= a.max.z;
}

// Separating axis test: two boxes are apart exactly when their projections on some axis do not
// meet. The candidates are three axes of a, three of b and nine cross products, so the cheap ones
// come first and a gap on one settles it.
bool boxesOverlap(const OrientedBox& a, const OrientedBox& b)
{
    // The epsilon keeps near-parallel edge pairs, whose cross product is almost zero, from inventing a
    // separating axis out of rounding noise.
    constexpr float epsilon = 1e-6f;
    glm::vec3 d = b.center - a.center;
    // The centre offset is expressed in a's axes, and r holds b's axes in that same frame, so the
    // tests below need no world coordinates.
    float t[3] = { glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]) };
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    // Quick accept: b's centre inside a means the boxes share that point. It covers the usual trigger case, a
    // small box wholly inside a large one; the reverse is left to the axes below.
    if (std::abs(t[0]) <= ea[0] && std::abs(t[1]) <= ea[1] && std::abs(t[2]) <= ea[2])
        return true;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + epsilon;
        }
    }

    for (int i = 0; i < 3; ++i) {
        // The half width of b projected on a's axis. For unit cubes 1.2 apart with b turned 45
        // degrees about Y, rb is about 0.707, and 0.5 + 0.707 exceeds 1.2, so this axis does not
        // separate them.
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j])
            return false;
    }
    // Axis a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        // The cross product is perpendicular to a_i and b_j, so those two extents add nothing and
        // the other two of each box remain. It is not normalised; both sides of the comparison
        // scale by its length alike.
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb)
                return false;
        }
    }
    return true;
}

glm::vec3 closestPointInBox(const OrientedBox& box, const glm::vec3& point)
{
    glm::vec3 d = point - box.center;
    glm::vec3 result = box.center;
    for (int i = 0; i < 3; ++i) {
        // A point inside is not clamped on any axis and comes back as itself, up to rounding.
        float along = std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
        result += along * box.axes[i];
    }
    return result;
}

bool sphereOverlapsBox(const glm::vec3& center, float radius, const OrientedBox& box)
{
    glm::vec3 offset = closestPointInBox(box, center) - center;
    // Squared lengths avoid a root. A centre inside the box gives an offset of about zero and so
    // overlaps.
    return glm::dot(offset, offset) <= radius * radius;
}

bool spheresOverlap(const glm::vec3& centerA, float radiusA, const glm::vec3& centerB, float radiusB)
{
    glm::vec3 d = centerB - centerA;
    float reach = radiusA + radiusB;
    return glm::dot(d, d) <= reach * reach;
}

bool rayHitsBox(const Ray& ray, const OrientedBox& box, float maxDistance, float& distance)
{
    glm::vec3 d = ray.origin - box.center;
    // Each pair of opposite faces limits the ray to a stretch between t0 and t1, and the box is
    // where all stretches overlap. From z = -3 along +Z, a unit cube at the origin is entered at
    // 2.5 and left at 3.5.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float origin = glm::dot(d, box.axes[i]);
        float direction = glm::dot(ray.direction, box.axes[i]);
        float half = box.halfExtents[i];
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // otherwise they set no limit. Dividing would give infinity or NaN.
        if (std::abs(direction) < 1e-12f) {
            if (origin < -half || origin > half)
                return false;
            continue;
        }
        float t0 = (-half - origin) / direction;
        float t1 = (half - origin) / direction;
        // A negative direction meets the far face first.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    // A negative entry means the ray starts inside or the box lies behind it. The output distance
    // is left untouched on a miss.
    if (enter < 0 || enter > maxDistance)
        return false;
    distance = enter;
    return true;
}

bool rayHitsSphere(const Ray& ray, const glm::vec3& center, float radius, float maxDistance, float& distance)
{
    glm::vec3 m = ray.origin - center;
    float c = glm::dot(m, m) - radius * radius;
    if (c < 0)
        return false; // starts inside
    float b = glm::dot(m, ray.direction);
    // The start is not inside, so a ray heading away from the centre cannot hit.
    if (b > 0)
        return false;
    // The quadratic's leading coefficient is taken as 1, so the direction must be unit length.
    // With the centre 5 ahead and radius 1, b is -5, c is 24, the discriminant is 1 and t is 4.
    float discriminant = b * b - c;
    if (discriminant < 0)
        return false;
    float t = -b - std::sqrt(discriminant);
    if (t < 0 || t > maxDistance)
        return false;
    distance = t;
    return true;
}

}
