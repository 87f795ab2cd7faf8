#include "PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace levels {

namespace {

// What a plan is worth, by what the row holds afterwards and what the taps did on the way.
constexpr double kMergeValue = 12;
constexpr double kJoinValue = 3;
constexpr double kDeadEnd = -1000;
constexpr double kSingleCost = 3;
constexpr double kPairCost = 1;
// For a player who reads the board: a colour the springs in sight can complete, and one they cannot.
constexpr double kSingleCoveredCost = 1.5;
constexpr double kSingleOpenCost = 4.5;
constexpr double kPairCoveredCost = 0.5;
constexpr double kPairOpenCost = 3;
constexpr double kPairReadyValue = 2;
constexpr double kLastPlaceCost = 8;
constexpr double kTwoPlacesCost = 2;
// A later tap of a plan counts a little less: the board may change meanwhile.
constexpr double kLaterTap = 0.9;
constexpr double kTie = 1e-9;

// The board as a plan sees it: at most kMaxSpawners shown springs.
struct Sight {
    std::array<ShownSpring, kMaxSpawners> shown {};
    int count { 0 };
    std::array<int, kColourCount> row {};
    int capacity { kRowSlots };

    int rowSize() const
    {
        int size = 0;
        for (int n : row)
            size += n;
        return size;
    }
};

Sight sightOf(const TableView& view)
{
    Sight sight;
    for (const ShownSpring& spring : view.shown)
        if (sight.count < kMaxSpawners)
            sight.shown[static_cast<std::size_t>(sight.count++)] = spring;
    sight.row = view.row;
    sight.capacity = view.capacity;
    return sight;
}

double rowValue(const Sight& sight, bool readsBoard)
{
    std::array<int, kColourCount> inSight {};
    for (int i = 0; i < sight.count; ++i)
        ++inSight[static_cast<std::size_t>(sight.shown[static_cast<std::size_t>(i)].colour)];
    double value = 0;
    for (int c = 0; c < kColourCount; ++c) {
        const int n = sight.row[static_cast<std::size_t>(c)];
        const bool completable = n + inSight[static_cast<std::size_t>(c)] >= 3;
        if (n == 1)
            value -= !readsBoard ? kSingleCost : completable ? kSingleCoveredCost : kSingleOpenCost;
        if (n == 2) {
            value -= !readsBoard ? kPairCost : completable ? kPairCoveredCost : kPairOpenCost;
            for (int i = 0; i < sight.count; ++i)
                if (sight.shown[static_cast<std::size_t>(i)].colour == c && sight.shown[static_cast<std::size_t>(i)].coveredBy == 0) {
                    value += kPairReadyValue;
                    break;
                }
        }
    }
    const int free = sight.capacity - sight.rowSize();
    if (free <= 1)
        value -= kLastPlaceCost;
    else if (free == 2)
        value -= kTwoPlacesCost;
    return value;
}

struct Step {
    Sight after;
    double value { 0 };
    bool dead { false };
};

// Tapping shown spring i: it goes to the row (three merge), the springs it lay over are freed of it.
Step tapIn(const Sight& sight, int i)
{
    Step step;
    step.after = sight;
    Sight& next = step.after;
    const ShownSpring tapped = sight.shown[static_cast<std::size_t>(i)];
    next.shown[static_cast<std::size_t>(i)] = next.shown[static_cast<std::size_t>(next.count - 1)];
    --next.count;
    for (int k = 0; k < next.count; ++k)
        next.shown[static_cast<std::size_t>(k)].coveredBy &= ~bit(tapped.spawner);
    int& inRow = next.row[static_cast<std::size_t>(tapped.colour)];
    const int before = inRow;
    ++inRow;
    if (inRow == 3) {
        inRow = 0;
        step.value = kMergeValue;
    } else if (next.rowSize() >= next.capacity) {
        step.dead = true;
        step.value = kDeadEnd;
    } else if (before > 0) {
        step.value = kJoinValue;
    }
    return step;
}

double bestValue(const Sight& sight, int depth, bool readsBoard)
{
    double best = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < sight.count; ++i) {
        if (sight.shown[static_cast<std::size_t>(i)].coveredBy != 0)
            continue;
        const Step step = tapIn(sight, i);
        double value = step.value;
        if (!step.dead)
            value += depth > 1 ? kLaterTap * bestValue(step.after, depth - 1, readsBoard) : rowValue(step.after, readsBoard);
        best = std::max(best, value);
    }
    // Nothing more it can see to tap: the plan ends on the row as it stands.
    return best == -std::numeric_limits<double>::infinity() ? rowValue(sight, readsBoard) : best;
}

}

const std::vector<Skill>& skillLevels()
{
    static const std::vector<Skill> skills {
        { "beginner", 1, false, 0.15, 1.6, 0.35 },
        { "casual", 1, false, 0.07, 1.25, 0.3 },
        { "regular", 2, true, 0.04, 1.0, 0.3 },
        { "expert", 3, true, 0.015, 0.8, 0.25 },
    };
    return skills;
}

int TableView::rowSize() const
{
    int size = 0;
    for (int n : row)
        size += n;
    return size;
}

PlayerModel::PlayerModel(Skill skill, std::uint64_t seed)
    : m_skill(std::move(skill))
    , m_random(seed)
{
}

std::optional<int> PlayerModel::decide(const TableView& view)
{
    const Sight sight = sightOf(view);
    std::vector<int> free;
    for (int i = 0; i < sight.count; ++i)
        if (sight.shown[static_cast<std::size_t>(i)].coveredBy == 0)
            free.push_back(i);
    if (free.empty())
        return std::nullopt;
    // Drawn on every decision, mistake or not, so one player's chances follow one sequence.
    const bool mistake = m_random.chance(m_skill.mistakeRate);
    const int slip = free[static_cast<std::size_t>(m_random.below(static_cast<int>(free.size())))];
    if (mistake)
        return sight.shown[static_cast<std::size_t>(slip)].spawner;
    std::vector<int> best;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (int i : free) {
        const Step step = tapIn(sight, i);
        double value = step.value;
        if (!step.dead)
            value += m_skill.lookahead > 1 ? kLaterTap * bestValue(step.after, m_skill.lookahead - 1, m_skill.readsBoard)
                                           : rowValue(step.after, m_skill.readsBoard);
        if (value > bestScore + kTie) {
            bestScore = value;
            best = { i };
        } else if (value > bestScore - kTie) {
            best.push_back(i);
        }
    }
    const int chosen = best[static_cast<std::size_t>(m_random.below(static_cast<int>(best.size())))];
    return sight.shown[static_cast<std::size_t>(chosen)].spawner;
}

double PlayerModel::thinkTime()
{
    // A normal draw (Box-Muller) on the logarithm: most taps near the base time, now and then a long pause.
    const double u1 = std::max(m_random.unit(), 1e-12);
    const double u2 = m_random.unit();
    const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    return m_skill.thinkSeconds * std::exp(m_skill.thinkSpread * normal);
}

}
