/*
 * Decides whether some order of taps wins a puzzle. Solver::solve settles the cases that need no
 * search, then hands a normalised copy to Search, which walks the states depth-first through
 * PuzzleRules. One path vector is shared by the whole recursion: it grows with each tap, shrinks
 * on backtracking, and is the certificate when a win is found.
 */
#include "Solver.h"

#include "PuzzleRules.h"

#include <algorithm>
#include <bit>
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

// Serves a single run: the losing states, the count of expanded states and the budget flag build
// up and are not reset.
class Search {
public:
    Search(const Puzzle& puzzle, const SolveLimits& limits)
        : m_rules(puzzle)
        , m_limits(limits)
    {
    }

    Verdict run(std::vector<int>& path)
    {
        const bool won = visit(m_rules.start(), path);
        if (won)
            return Verdict::Solvable;
        // A failed search proves there is no win only if the budget never cut it short.
        return m_outOfBudget ? Verdict::Undecided : Verdict::Unsolvable;
    }

    std::size_t states() const { return m_expanded; }

private:
    // Most promising first: finish a trio, then join a colour already waiting, then free covered springs.
    std::vector<int> orderedTaps(const PuzzleState& state) const
    {
        std::vector<int> taps = m_rules.allowedTaps(state);
        const Puzzle& puzzle = m_rules.puzzle();
        const std::uint32_t shown = m_rules.shownMask(state);
        auto score = [&](int j) {
            const int colour = m_rules.shownColour(state, j);
            // A colour with two springs in the row, a tap that uncovers one shown spring and three
            // springs left in the spawner score 200 + 10 + 3 = 213.
            int value = 100 * state.row[static_cast<std::size_t>(colour)];
            for (int k = 0; k < puzzle.spawnerCount(); ++k)
                if ((shown & bit(k)) && (puzzle.coveredBy[static_cast<std::size_t>(k)] & bit(j)))
                    value += 10;
            const auto left = puzzle.springs[static_cast<std::size_t>(j)].size() - state.taken[static_cast<std::size_t>(j)];
            return value + static_cast<int>(left);
        };
        // Stable, so taps with equal scores keep the order allowedTaps gave them.
        std::stable_sort(taps.begin(), taps.end(), [&](int a, int b) { return score(a) > score(b); });
        return taps;
    }

    bool visit(const PuzzleState& state, std::vector<int>& path)
    {
        // Tested before counting, so the number of expanded states never exceeds maxStates.
        if (m_expanded >= m_limits.maxStates) {
            m_outOfBudget = true;
            return false;
        }
        ++m_expanded;
        for (int j : orderedTaps(state)) {
            const TapResult result = m_rules.tap(state, j);
            if (result.outcome == TapOutcome::Lost)
                continue;
            path.push_back(j);
            if (result.outcome == TapOutcome::Won)
                return true;
            // Different tap orders can reach the same state; one already known to lose is not
            // searched again.
            if (!m_losing.contains(result.next.key())) {
                if (visit(result.next, path))
                    return true;
                // This must come before the insert below: a state abandoned for lack of budget has
                // not been shown to lose. The path keeps its taps here, and solve clears it.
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
    bool m_outOfBudget { false };
};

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
        return result;
    }
    // A puzzle without springs is reported unsolvable, with no states expanded.
    if (puzzle.springCount() == 0) {
        result.verdict = Verdict::Unsolvable;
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
    if (result.verdict != Verdict::Solvable)
        result.certificate.clear();
    return result;
}

}
