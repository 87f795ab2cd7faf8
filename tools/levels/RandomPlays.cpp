#include "RandomPlays.h"

#include "PuzzleRules.h"

namespace levels {

namespace {

// SplitMix64: small, fast and the same on every platform, so a level's share never changes under us.
std::uint64_t nextRandom(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool playOnce(const PuzzleRules& rules, std::uint64_t& random)
{
    PuzzleState state = rules.start();
    for (;;) {
        const auto taps = rules.allowedTaps(state);
        if (taps.empty())
            return false;
        const int pick = taps[static_cast<std::size_t>(nextRandom(random) % taps.size())];
        const TapResult result = rules.tap(state, pick);
        if (result.outcome != TapOutcome::Continue)
            return result.outcome == TapOutcome::Won;
        state = result.next;
    }
}

}

RandomPlayStats playRandomly(const Puzzle& input, int plays, std::uint64_t seed)
{
    Puzzle puzzle = input;
    puzzle.normalise();
    RandomPlayStats stats;
    if (puzzle.springCount() == 0 || !puzzle.totalsAreTriples()) {
        stats.plays = plays;
        stats.losses = plays;
        return stats;
    }
    PuzzleRules rules(puzzle);
    std::uint64_t random = seed;
    for (int i = 0; i < plays; ++i) {
        ++stats.plays;
        if (!playOnce(rules, random))
            ++stats.losses;
    }
    return stats;
}

}
