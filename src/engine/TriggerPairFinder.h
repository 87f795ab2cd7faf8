// TriggerPairFinder: the broadphase and exact test of the trigger pass; finds every overlapping pair of bodies
// in which at least one side is a trigger.
//
// Built for a level's shape: a few dozen triggers among a thousand or more small plain boxes spread over a
// board. The plain boxes within the bounds of all triggers together (no other can pair) are binned each call
// into a uniform grid over the two axes their corners spread most along, by the cell of their lower corner; a
// trigger visits only the cells whose boxes can reach it. Plain-plain pairs are never looked at. A scene of a
// few huge plain boxes among small ones still works but visits more cells, as every trigger's search widens
// by the largest plain box. After the first calls with a given scene size it allocates nothing.
#pragma once

#include "OrientedBoxMath.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct PhysicsBody {
    OrientedBox box;
    Aabb bounds;
    glm::vec3 sphereCenter { 0 };
    float sphereRadius { 0 };
    // Bodies of one owner (one object) never pair; null means no owner.
    const void* owner { nullptr };
    bool trigger { false };
    bool sphere { false };
    // Takes no part in this call (its collider is on its way out); its shape may be stale.
    bool skipped { false };
};

struct BodyPair {
    std::uint32_t first; // indices into the body list
    std::uint32_t second;
};

// Exact overlap of two bodies of any shape.
bool bodiesOverlap(const PhysicsBody& a, const PhysicsBody& b);

class TriggerPairFinder {
public:
    // Replaces `pairs` with the overlapping trigger pairs of `bodies` (skipped ones left out), in no particular order.
    void find(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    // Exact tests run by the last find(); for benchmarks and tests of the broadphase.
    std::size_t exactTests() const { return m_exactTests; }

private:
    using Key = std::pair<float, std::uint32_t>; // lower bound on the sweep axis, body index

    struct CellRange {
        std::uint32_t first;
        std::uint32_t last; // inclusive
    };

    void split(const std::vector<PhysicsBody>& bodies);
    void chooseGrid();
    void fillGrid(const std::vector<PhysicsBody>& bodies);
    std::uint32_t cellOf(float coordinate, int axisSlot) const;
    CellRange cellsReaching(const Aabb& bounds, int axisSlot) const;
    void triggersAgainstPlain(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    void triggersAgainstTriggers(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    void testPair(const std::vector<PhysicsBody>& bodies, std::uint32_t a, std::uint32_t b, std::vector<BodyPair>& pairs);

    std::vector<std::uint32_t> m_triggers;
    std::vector<std::uint32_t> m_plain;
    std::vector<std::uint32_t> m_plainCell; // per entry of m_plain
    std::vector<Key> m_triggerKeys;
    // Cell c holds m_cellBodies[m_cellStart[c] .. m_cellStart[c + 1]); cells run along the first grid axis,
    // rows along the second, so a row's stretch of cells is one run of memory.
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellBodies;
    std::vector<Aabb> m_cellBounds; // the bounds of m_cellBodies, copied so the scan reads front to back
    int m_gridAxis[2] { 0, 2 };
    float m_origin[2] { 0, 0 };
    float m_cellsPerUnit[2] { 1, 1 };
    std::uint32_t m_cellCount[2] { 1, 1 };
    float m_plainReach[2] { 0, 0 }; // the largest plain extent along each grid axis
    // Of the plain boxes taking part: the least and greatest lower corner, and the largest extent.
    glm::vec3 m_plainLow { 0 };
    glm::vec3 m_plainHigh { 0 };
    glm::vec3 m_plainExtent { 0 };
    std::size_t m_exactTests { 0 };
};

}
