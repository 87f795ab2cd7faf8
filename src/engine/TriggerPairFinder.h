// TriggerPairFinder: the broadphase and exact test of the trigger pass; finds every overlapping pair of bodies
// in which at least one side is a trigger.
//
// Built for a level's shape: a few dozen triggers among a thousand or more small plain boxes. The plain boxes
// are kept sorted along one axis (the axis their centres spread most along); each trigger binary-searches that
// list for its slab and tests only what lies inside it. Plain-plain pairs are never looked at. The sorted order
// is reused between calls, so a scene that moves a little each step is re-sorted in about linear time. After
// the first calls with a given scene size it allocates nothing.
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
};

struct BodyPair {
    std::uint32_t first; // indices into the body list
    std::uint32_t second;
};

// Exact overlap of two bodies of any shape.
bool bodiesOverlap(const PhysicsBody& a, const PhysicsBody& b);

class TriggerPairFinder {
public:
    // Replaces `pairs` with the overlapping trigger pairs of `bodies`, in no particular order.
    void find(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    // Exact tests run by the last find(); for benchmarks and tests of the broadphase.
    std::size_t exactTests() const { return m_exactTests; }

private:
    using Key = std::pair<float, std::uint32_t>; // lower bound on the axis, body index

    void split(const std::vector<PhysicsBody>& bodies);
    void chooseAxis(const std::vector<PhysicsBody>& bodies);
    void sortPlain(const std::vector<PhysicsBody>& bodies);
    bool keysStillValid(const std::vector<PhysicsBody>& bodies) const;
    void triggersAgainstPlain(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    void triggersAgainstTriggers(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs);
    void testPair(const std::vector<PhysicsBody>& bodies, std::uint32_t a, std::uint32_t b, std::vector<BodyPair>& pairs);

    std::vector<std::uint32_t> m_triggers;
    std::vector<Key> m_plainKeys;
    std::vector<Key> m_triggerKeys;
    // The plain bounds copied into sorted order, so the scan reads memory front to back.
    std::vector<Aabb> m_sortedBounds;
    std::size_t m_plainCount { 0 };
    float m_plainReach { 0 }; // the largest plain extent along the axis
    int m_axis { 0 };
    std::size_t m_exactTests { 0 };
};

}
