#include "TriggerPairFinder.h"

#include <algorithm>
#include <limits>

namespace engine {

bool bodiesOverlap(const PhysicsBody& a, const PhysicsBody& b)
{
    if (a.sphere && b.sphere)
        return spheresOverlap(a.sphereCenter, a.sphereRadius, b.sphereCenter, b.sphereRadius);
    if (a.sphere)
        return sphereOverlapsBox(a.sphereCenter, a.sphereRadius, b.box);
    if (b.sphere)
        return sphereOverlapsBox(b.sphereCenter, b.sphereRadius, a.box);
    return boxesOverlap(a.box, b.box);
}

void TriggerPairFinder::find(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs)
{
    pairs.clear();
    m_exactTests = 0;
    split(bodies);
    if (m_triggers.empty())
        return;
    chooseAxis(bodies);
    sortPlain(bodies);
    triggersAgainstPlain(bodies, pairs);
    triggersAgainstTriggers(bodies, pairs);
}

void TriggerPairFinder::split(const std::vector<PhysicsBody>& bodies)
{
    m_triggers.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].trigger)
            m_triggers.push_back(static_cast<std::uint32_t>(i));
    }
    m_plainCount = bodies.size() - m_triggers.size();
}

void TriggerPairFinder::chooseAxis(const std::vector<PhysicsBody>& bodies)
{
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const PhysicsBody& body : bodies) {
        if (body.trigger)
            continue;
        glm::vec3 centre = 0.5f * (body.bounds.min + body.bounds.max);
        low = glm::min(low, centre);
        high = glm::max(high, centre);
    }
    glm::vec3 spread = high - low;
    int widest = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Only a clearly better axis is worth a full re-sort.
    if (widest != m_axis && spread[widest] > 1.5f * spread[m_axis]) {
        m_axis = widest;
        m_plainKeys.clear();
    }
}

bool TriggerPairFinder::keysStillValid(const std::vector<PhysicsBody>& bodies) const
{
    // The old keys were a permutation of the old plain set; same size and every index still plain means the
    // same set.
    if (m_plainKeys.size() != m_plainCount)
        return false;
    for (const Key& key : m_plainKeys) {
        if (key.second >= bodies.size() || bodies[key.second].trigger)
            return false;
    }
    return true;
}

void TriggerPairFinder::sortPlain(const std::vector<PhysicsBody>& bodies)
{
    const int axis = m_axis;
    m_plainReach = 0;
    if (!keysStillValid(bodies)) {
        m_plainKeys.clear();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!bodies[i].trigger)
                m_plainKeys.emplace_back(0.0f, static_cast<std::uint32_t>(i));
        }
    }
    for (Key& key : m_plainKeys) {
        const Aabb& bounds = bodies[key.second].bounds;
        key.first = bounds.min[axis];
        m_plainReach = std::max(m_plainReach, bounds.max[axis] - bounds.min[axis]);
    }
    // Insertion sort: last step's order is nearly right. It gives up when the scene was shuffled.
    const std::size_t budget = 8 * m_plainKeys.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < m_plainKeys.size() && moves <= budget; ++i) {
        Key moving = m_plainKeys[i];
        std::size_t j = i;
        while (j > 0 && moving < m_plainKeys[j - 1] && moves <= budget) {
            m_plainKeys[j] = m_plainKeys[j - 1];
            --j;
            ++moves;
        }
        m_plainKeys[j] = moving;
    }
    if (moves > budget)
        std::sort(m_plainKeys.begin(), m_plainKeys.end());
    m_sortedBounds.resize(m_plainKeys.size());
    for (std::size_t i = 0; i < m_plainKeys.size(); ++i)
        m_sortedBounds[i] = bodies[m_plainKeys[i].second].bounds;
}

void TriggerPairFinder::triggersAgainstPlain(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs)
{
    const int axis = m_axis;
    for (std::uint32_t t : m_triggers) {
        const Aabb& bounds = bodies[t].bounds;
        // A plain box starting before this lower bound ends before the trigger starts.
        Key from { bounds.min[axis] - m_plainReach, 0 };
        auto first = static_cast<std::size_t>(std::lower_bound(m_plainKeys.begin(), m_plainKeys.end(), from) - m_plainKeys.begin());
        const float end = bounds.max[axis];
        for (std::size_t i = first; i < m_plainKeys.size() && m_plainKeys[i].first <= end; ++i) {
            const Aabb& other = m_sortedBounds[i];
            // Non-short-circuit: one branch instead of six on a test that mostly fails.
            bool meets = (bounds.min.x <= other.max.x) & (other.min.x <= bounds.max.x) & (bounds.min.y <= other.max.y)
                & (other.min.y <= bounds.max.y) & (bounds.min.z <= other.max.z) & (other.min.z <= bounds.max.z);
            if (meets)
                testPair(bodies, t, m_plainKeys[i].second, pairs);
        }
    }
}

void TriggerPairFinder::triggersAgainstTriggers(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs)
{
    const int axis = m_axis;
    m_triggerKeys.clear();
    for (std::uint32_t t : m_triggers)
        m_triggerKeys.emplace_back(bodies[t].bounds.min[axis], t);
    std::sort(m_triggerKeys.begin(), m_triggerKeys.end());
    for (std::size_t i = 0; i < m_triggerKeys.size(); ++i) {
        std::uint32_t a = m_triggerKeys[i].second;
        const Aabb& bounds = bodies[a].bounds;
        for (std::size_t j = i + 1; j < m_triggerKeys.size() && m_triggerKeys[j].first <= bounds.max[axis]; ++j) {
            std::uint32_t b = m_triggerKeys[j].second;
            if (boundsOverlap(bounds, bodies[b].bounds))
                testPair(bodies, a, b, pairs);
        }
    }
}

void TriggerPairFinder::testPair(const std::vector<PhysicsBody>& bodies, std::uint32_t a, std::uint32_t b, std::vector<BodyPair>& pairs)
{
    if (bodies[a].owner && bodies[a].owner == bodies[b].owner)
        return;
    ++m_exactTests;
    if (bodiesOverlap(bodies[a], bodies[b]))
        pairs.push_back({ a, b });
}

}
