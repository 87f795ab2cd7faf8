/*
 * Decides whether a puzzle can be won by running cheap checks first and a depth-first search last.
 * Solver::solve works on a normalised copy and returns early for colour totals, an empty board,
 * unreachable spawners or a puzzle too big for the packed state key, each with its own verdict.
 * What is left goes to one Search, whose path becomes the certificate. The reason builders turn
 * the same masks and totals into text, numbering spawners from 1 while the code counts from 0.
 */
#include "Solver.h"

#include "PuzzleRules.h"

#include "game/springs/ColorOption.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>
#include <unordered_set>

namespace levels {

const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Solvable:
        return "solvable";
    case Verdict::Unsolvable:
        return "unsolvable";
    case Verdict::NotTriples:
        return "unwinnable without boosters (colour totals not multiples of three)";
    case Verdict::Undecided:
        return "undecided (search budget spent)";
    }
    return "?";
}

namespace {

// One object serves one puzzle and one run: the losing states, the counters and the budget flag
// build up and are never reset.
class Search {
public:
    Search(const Puzzle& puzzle, const SolveLimits& limits)
        : m_rules(puzzle)
        , m_limits(limits)
    {
    }

    // On a win, path holds the whole order of taps. When the budget runs out it still holds the
    // taps of the branch that was cut off.
    Verdict run(std::vector<int>& path)
    {
        const bool won = visit(m_rules.start(), path);
        if (won)
            return Verdict::Solvable;
        return m_outOfBudget ? Verdict::Undecided : Verdict::Unsolvable;
    }

    std::size_t states() const { return m_expanded; }
    // The most springs any order tapped before its dead end.
    int furthest() const { return m_furthest; }

private:
    // Most promising first: finish a trio, then join a colour already waiting, then free covered springs.
    std::vector<int> orderedTaps(const PuzzleState& state) const
    {
        std::vector<int> taps = m_rules.allowedTaps(state);
        const Puzzle& puzzle = m_rules.puzzle();
        const std::uint32_t shown = m_rules.shownMask(state);
        // A tap whose colour has two springs in the row, which lies over one shown spring and
        // whose spawner has three left, scores 200 + 10 + 3 = 213.
        auto score = [&](int j) {
            const int colour = m_rules.shownColour(state, j);
            int value = 100 * state.row[static_cast<std::size_t>(colour)];
            for (int k = 0; k < puzzle.spawnerCount(); ++k)
                if ((shown & bit(k)) && (puzzle.coveredBy[static_cast<std::size_t>(k)] & bit(j)))
                    value += 10;
            const auto left = puzzle.springs[static_cast<std::size_t>(j)].size() - state.taken[static_cast<std::size_t>(j)];
            return value + static_cast<int>(left);
        };
        // Taps with equal scores keep the order allowedTaps gave them.
        std::stable_sort(taps.begin(), taps.end(), [&](int a, int b) { return score(a) > score(b); });
        return taps;
    }

    bool visit(const PuzzleState& state, std::vector<int>& path)
    {
        // Tested before counting, so the number of expanded states never passes the limit. False
        // here means "not known", which only m_outOfBudget tells apart from a dead end.
        if (m_expanded >= m_limits.maxStates) {
            m_outOfBudget = true;
            return false;
        }
        ++m_expanded;
        m_furthest = std::max(m_furthest, static_cast<int>(path.size()));
        for (int j : orderedTaps(state)) {
            const TapResult result = m_rules.tap(state, j);
            if (result.outcome == TapOutcome::Lost)
                continue;
            path.push_back(j);
            if (result.outcome == TapOutcome::Won)
                return true;
            // Different orders of taps can meet in the same state, so one already known to lose is
            // not searched again.
            if (!m_losing.contains(result.next.key())) {
                if (visit(result.next, path))
                    return true;
                // Must come before the insert below: a state whose search was cut short is not
                // proven to lose, and remembering it as lost could turn Undecided into a false
                // Unsolvable.
                if (m_outOfBudget)
                    return false;
                m_losing.insert(result.next.key());
            }
            path.pop_back();
        }
        return false;
    }

    PuzzleRules m_rules;
    SolveLimits m_limits;
    std::unordered_set<PuzzleStateKey, PuzzleStateKeyHash> m_losing;
    std::size_t m_expanded { 0 };
    int m_furthest { 0 };
    bool m_outOfBudget { false };
};

// A mask with bits 0 and 2 set gives "1, 3".
std::string spawnerList(std::uint32_t mask)
{
    std::string text;
    for (int j = 0; j < kMaxSpawners; ++j)
        if (mask & bit(j))
            text += (text.empty() ? "" : ", ") + std::to_string(j + 1);
    return text;
}

std::string untripledReason(const Puzzle& puzzle)
{
    std::string text;
    const auto totals = puzzle.colourTotals();
    for (int c = 0; c < kColourCount; ++c) {
        const int total = totals[static_cast<std::size_t>(c)];
        if (total % 3 != 0)
            text += fmt::format("{}{} has {} spring{}", text.empty() ? "" : ", ", colorName(static_cast<ColorOption>(c)), total, total == 1 ? "" : "s");
    }
    return text + ": springs merge in threes, so each colour needs a multiple of 3";
}

// Spawners whose shown spring can be tapped once the springs over it are gone, and those springs in turn.
std::uint32_t freeable(const Puzzle& puzzle)
{
    // Grows the set until a pass adds nothing. If 1 lies over 0, and 2 and 3 lie over each other,
    // the first pass frees 1, the second frees 0, the third adds nothing, and 2 and 3 stay out.
    // Room in the row is ignored, so being in the set does not promise a win.
    std::uint32_t freed = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int j = 0; j < puzzle.spawnerCount(); ++j)
            if (!(freed & bit(j)) && (puzzle.coveredBy[static_cast<std::size_t>(j)] & ~bit(j) & ~freed) == 0) {
                freed |= bit(j);
                grew = true;
            }
    }
    return freed;
}

std::string unreachableReason(const Puzzle& puzzle, std::uint32_t unreachable)
{
    const std::uint32_t freed = freeable(puzzle);
    // Only the lowest-numbered unreachable spawner is explained.
    for (int j = 0; j < puzzle.spawnerCount(); ++j) {
        if (!(unreachable & bit(j)))
            continue;
        const std::uint32_t over = puzzle.coveredBy[static_cast<std::size_t>(j)] & ~bit(j) & ~freed;
        if (!(freed & bit(j)))
            return fmt::format("the springs of spawner {} can never be tapped: spawner {} lies over them, and it is never freed itself "
                               "(springs lying over each other)",
                j + 1, spawnerList(over));
        // Spawner j is freed at this point, so masking out the freed ones also drops its own bit.
        return fmt::format("the later springs of spawner {} never come out: the spring of spawner {} lies on its spot and is never freed", j + 1,
            spawnerList(puzzle.spotBlockedBy[static_cast<std::size_t>(j)] & ~freed));
    }
    return {};
}

}

std::uint32_t unreachableSpawners(const Puzzle& input)
{
    Puzzle puzzle = input;
    puzzle.normalise();
    const std::uint32_t freed = freeable(puzzle);
    std::uint32_t unreachable = 0;
    for (int j = 0; j < puzzle.spawnerCount(); ++j) {
        const auto held = puzzle.springs[static_cast<std::size_t>(j)].size();
        if (held == 0)
            continue;
        // A blocked spot matters only to springs still to come: a spawner whose single spring is
        // already out stays reachable, while one holding two, or waiting from the start, does not.
        // Its own bit is ignored because its own spring leaves when tapped.
        const bool spotNeverClears = (puzzle.spotBlockedBy[static_cast<std::size_t>(j)] & ~freed & ~bit(j)) != 0;
        const bool waitsFromTheStart = (puzzle.waitingAtStart & bit(j)) != 0;
        if (!(freed & bit(j)) || (spotNeverClears && (held > 1 || waitsFromTheStart)))
            unreachable |= bit(j);
    }
    return unreachable;
}

Solver::Solver(SolveLimits limits)
    : m_limits(limits)
{
}

SolveResult Solver::solve(const Puzzle& input) const
{
    SolveResult result;
    Puzzle puzzle = input;
    puzzle.normalise();
    if (!puzzle.totalsAreTriples()) {
        result.verdict = Verdict::NotTriples;
        result.reason = untripledReason(puzzle);
        return result;
    }
    // With no springs, no colour total breaks the rule of three, so an empty puzzle needs its own
    // answer.
    if (puzzle.springCount() == 0) {
        result.verdict = Verdict::Unsolvable;
        result.reason = "there are no springs";
        return result;
    }
    if (const std::uint32_t unreachable = unreachableSpawners(puzzle)) {
        result.verdict = Verdict::Unsolvable;
        result.reason = unreachableReason(puzzle, unreachable);
        return result;
    }
    if (!puzzle.fitsStateKey()) {
        // The packed state has room for 16 spawners of 15 springs; the game's files stay far below.
        result.verdict = Verdict::Undecided;
        return result;
    }
    Search search(puzzle, m_limits);
    result.verdict = search.run(result.certificate);
    result.states = search.states();
    // A search stopped by the budget leaves its unfinished taps behind, and those must not pass
    // for a winning order.
    if (result.verdict != Verdict::Solvable)
        result.certificate.clear();
    if (result.verdict == Verdict::Unsolvable)
        result.reason = fmt::format("a dead end in every order: each fills the row without a merge or leaves nothing to tap "
                                    "(the furthest any order gets is {} of {} springs)",
            search.furthest(), puzzle.springCount());
    return result;
}

}
