#include "TriggerPairFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

    // About this many plain boxes share a cell: fewer makes the grid mostly empty cells to walk, more makes
    // each trigger test boxes beside it.
    constexpr float boxesPerCell = 3.0f;
    constexpr std::uint32_t maxCellsPerAxis = 512;
    // Widens a search by a hundredth of a cell, so a box whose corner lies on a cell edge is not lost to
    // the rounding of the subtraction that placed it.
    constexpr float edgeMargin = 0.01f;

}

namespace {

    // Non-short-circuit: one branch instead of six on a test that mostly fails.
    bool meets(const Aabb& a, const Aabb& b)
    {
        return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) & (a.min.z <= b.max.z)
            & (b.min.z <= a.max.z);
    }

}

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
    chooseGrid();
    fillGrid(bodies);
    triggersAgainstPlain(bodies, pairs);
    triggersAgainstTriggers(bodies, pairs);
}

void TriggerPairFinder::split(const std::vector<PhysicsBody>& bodies)
{
    m_triggers.clear();
    m_plain.clear();
    Aabb reach { glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest()) };
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i].skipped && bodies[i].trigger) {
            m_triggers.push_back(static_cast<std::uint32_t>(i));
            reach.min = glm::min(reach.min, bodies[i].bounds.min);
            reach.max = glm::max(reach.max, bodies[i].bounds.max);
        }
    }
    if (m_triggers.empty())
        return;
    // A plain box that reaches no trigger's bounds can pair with none, and left in it would stretch the grid:
    // the tap boxes of springs in the holder row sit a thousand units away, and with them every cell of the
    // board was six units wide. The grid's spread is gathered on the way.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    glm::vec3 extent(0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const PhysicsBody& body = bodies[i];
        if (body.skipped || body.trigger || !meets(body.bounds, reach))
            continue;
        m_plain.push_back(static_cast<std::uint32_t>(i));
        low = glm::min(low, body.bounds.min);
        high = glm::max(high, body.bounds.min);
        extent = glm::max(extent, body.bounds.max - body.bounds.min);
    }
    m_plainLow = low;
    m_plainHigh = high;
    m_plainExtent = extent;
}

void TriggerPairFinder::chooseGrid()
{
    const glm::vec3 low = m_plainLow;
    const glm::vec3 reach = m_plainExtent;
    glm::vec3 spread = glm::max(m_plainHigh - low, glm::vec3(0));
    // The grid lies across the two widest spreads; the third axis is left to the bounds test.
    int thinnest = spread.x <= spread.y && spread.x <= spread.z ? 0 : (spread.y <= spread.z ? 1 : 2);
    m_gridAxis[0] = thinnest == 0 ? 1 : 0;
    m_gridAxis[1] = thinnest == 2 ? 1 : 2;
    const float su = spread[m_gridAxis[0]];
    const float sv = spread[m_gridAxis[1]];
    const float cells = std::max(1.0f, static_cast<float>(m_plain.size()) / boxesPerCell);
    // Square cells over the board; a board that is a line gets its cells along the line.
    float side = std::max(std::sqrt(su * sv / cells), std::max(su, sv) / cells);
    for (int k = 0; k < 2; ++k) {
        const int axis = m_gridAxis[k];
        m_origin[k] = low[axis];
        m_plainReach[k] = reach[axis];
        float count = side > 0 ? std::floor(spread[axis] / side) + 1 : 1;
        // Also catches an infinite or undefined spread, which leaves one cell.
        if (!(count >= 1 && count <= static_cast<float>(maxCellsPerAxis)))
            count = count > 1 ? static_cast<float>(maxCellsPerAxis) : 1;
        m_cellCount[k] = static_cast<std::uint32_t>(count);
        m_cellsPerUnit[k] = m_cellCount[k] > 1 ? static_cast<float>(m_cellCount[k] - 1) / spread[axis] : 0;
        if (!std::isfinite(m_cellsPerUnit[k]))
            m_cellsPerUnit[k] = 0;
    }
}

std::uint32_t TriggerPairFinder::cellOf(float coordinate, int axisSlot) const
{
    float cell = (coordinate - m_origin[axisSlot]) * m_cellsPerUnit[axisSlot];
    if (!(cell >= 1)) // below the grid, or undefined
        return 0;
    const std::uint32_t last = m_cellCount[axisSlot] - 1;
    if (cell >= static_cast<float>(last))
        return last;
    return static_cast<std::uint32_t>(cell);
}

TriggerPairFinder::CellRange TriggerPairFinder::cellsReaching(const Aabb& bounds, int axisSlot) const
{
    const int axis = m_gridAxis[axisSlot];
    // A box is binned by its lower corner, so one that reaches the range may start up to the largest plain
    // extent below it.
    const float margin = m_cellsPerUnit[axisSlot] > 0 ? edgeMargin / m_cellsPerUnit[axisSlot] : 0;
    std::uint32_t first = cellOf(bounds.min[axis] - m_plainReach[axisSlot] - margin, axisSlot);
    std::uint32_t last = cellOf(bounds.max[axis], axisSlot);
    return { first, std::max(first, last) };
}

void TriggerPairFinder::fillGrid(const std::vector<PhysicsBody>& bodies)
{
    const std::size_t cellTotal = std::size_t { m_cellCount[0] } * m_cellCount[1];
    m_cellStart.assign(cellTotal + 1, 0);
    m_plainCell.resize(m_plain.size());
    const int u = m_gridAxis[0];
    const int v = m_gridAxis[1];
    for (std::size_t i = 0; i < m_plain.size(); ++i) {
        const Aabb& bounds = bodies[m_plain[i]].bounds;
        std::uint32_t cell = cellOf(bounds.min[v], 1) * m_cellCount[0] + cellOf(bounds.min[u], 0);
        m_plainCell[i] = cell;
        ++m_cellStart[cell + 1];
    }
    for (std::size_t c = 0; c < cellTotal; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellBodies.resize(m_plain.size());
    m_cellBounds.resize(m_plain.size());
    // m_cellStart[c] serves as the write position of cell c - 1 while filling, so it ends as the start of c.
    for (std::size_t i = 0; i < m_plain.size(); ++i) {
        std::uint32_t slot = m_cellStart[m_plainCell[i]]++;
        m_cellBodies[slot] = m_plain[i];
        m_cellBounds[slot] = bodies[m_plain[i]].bounds;
    }
    for (std::size_t c = cellTotal; c > 0; --c)
        m_cellStart[c] = m_cellStart[c - 1];
    m_cellStart[0] = 0;
}

void TriggerPairFinder::triggersAgainstPlain(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs)
{
    for (std::uint32_t t : m_triggers) {
        const Aabb& bounds = bodies[t].bounds;
        const CellRange across = cellsReaching(bounds, 0);
        const CellRange rows = cellsReaching(bounds, 1);
        for (std::uint32_t row = rows.first; row <= rows.last; ++row) {
            const std::size_t rowStart = std::size_t { row } * m_cellCount[0];
            const std::uint32_t from = m_cellStart[rowStart + across.first];
            const std::uint32_t to = m_cellStart[rowStart + across.last + 1];
            for (std::uint32_t i = from; i < to; ++i) {
                if (meets(bounds, m_cellBounds[i]))
                    testPair(bodies, t, m_cellBodies[i], pairs);
            }
        }
    }
}

void TriggerPairFinder::triggersAgainstTriggers(const std::vector<PhysicsBody>& bodies, std::vector<BodyPair>& pairs)
{
    const int axis = m_gridAxis[0];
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
