/*
 * Estimates how often a level is lost by playing it repeatedly through PuzzleRules with seeded
 * picks. Both entry points share one loop and differ in a flag that narrows the allowed taps to
 * those joining a colour in the row.
 */
#include "RandomPlays.h"

#include "PuzzleRules.h"
#include "SplitMix.h"

#include <vector>

namespace levels {

namespace {

std::vector<int> joiningTaps(const PuzzleRules& rules, const PuzzleState& state, const std::vector<int>& taps)
{
    int best = 0;
    std::vector<int> chosen;
    // A fuller colour restarts the list and an equal one is added. Row counts 1, 2, 0, 2 keep the
    // second and fourth taps; all zeros keep every tap.
    for (int j : taps) {
        const int waiting = state.row[static_cast<std::size_t>(rules.shownColour(state, j))];
        if (waiting > best) {
            best = waiting;
            chosen.clear();
        }
        if (waiting == best && waiting > 0)
            chosen.push_back(j);
    }
    return chosen.empty() ? taps : chosen;
}

bool playOnce(const PuzzleRules& rules, SplitMix& random, bool hasty)
{
    PuzzleState state = rules.start();
    // The loop ends because each tap uses up one spring.
    for (;;) {
        auto taps = rules.allowedTaps(state);
        if (taps.empty())
            return false;
        if (hasty)
            taps = joiningTaps(rules, state, taps);
        const int pick = taps[static_cast<std::size_t>(random.below(static_cast<int>(taps.size())))];
        const TapResult result = rules.tap(state, pick);
        if (result.outcome != TapOutcome::Continue)
            return result.outcome == TapOutcome::Won;
        state = result.next;
    }
}

RandomPlayStats play(const Puzzle& input, int plays, std::uint64_t seed, bool hasty)
{
    Puzzle puzzle = input;
    puzzle.normalise();
    RandomPlayStats stats;
    // Such a level cannot be won: with no springs there is nothing to tap, and uneven totals leave
    // springs unmerged. All plays count as lost without being run.
    if (puzzle.springCount() == 0 || !puzzle.totalsAreTriples()) {
        stats.plays = plays;
        stats.losses = plays;
        return stats;
    }
    PuzzleRules rules(puzzle);
    // One generator runs through all plays, so they differ from each other while the whole run
    // repeats for the same seed.
    SplitMix random(seed);
    for (int i = 0; i < plays; ++i) {
        ++stats.plays;
        if (!playOnce(rules, random, hasty))
            ++stats.losses;
    }
    return stats;
}

}

RandomPlayStats playRandomly(const Puzzle& puzzle, int plays, std::uint64_t seed)
{
    return play(puzzle, plays, seed, false);
}

RandomPlayStats playHastily(const Puzzle& puzzle, int plays, std::uint64_t seed)
{
    return play(puzzle, plays, seed, true);
}

}
