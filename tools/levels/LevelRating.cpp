/*
 * Turns a puzzle into the figures the level tools compare: rateLevel solves it, has random and
 * hasty players try it, and feeds their loss shares to difficultyScore.
 */
#include "LevelRating.h"

#include "RandomPlays.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace levels {

// The weights add up to 100. With 8 colours, 2 cover pairs among 4 spawners, one locked slot, and
// loss shares of 0.5 random and 0.25 hasty, the score is 15 + 10 + 10 + 5 + 5 = 45. Colours count
// in full from 8, locks from 2, and cover from one pair per spawner.
int difficultyScore(const Puzzle& puzzle, double randomLossShare, double hastyLossShare)
{
    const double colours = std::clamp((puzzle.colourCount() - 1) / 7.0, 0.0, 1.0);
    const double cover = puzzle.spawnerCount() > 0 ? std::min(1.0, static_cast<double>(puzzle.coverPairs()) / puzzle.spawnerCount()) : 0.0;
    const double locks = std::clamp((kRowSlots - puzzle.capacity) / 2.0, 0.0, 1.0);
    const double score = 30.0 * randomLossShare + 40.0 * hastyLossShare + 10.0 * colours + 10.0 * cover + 10.0 * locks;
    return static_cast<int>(std::lround(std::clamp(score, 0.0, 100.0)));
}

LevelMetrics rateLevel(const Puzzle& input, const RatingOptions& options)
{
    // The solver, the counts and both kinds of player use this one normalised copy, so the figures
    // describe the same puzzle; the caller's stays as it was.
    Puzzle puzzle = input;
    puzzle.normalise();
    LevelMetrics metrics;
    const SolveResult solved = Solver(options.limits).solve(puzzle);
    metrics.verdict = solved.verdict;
    metrics.reason = solved.reason;
    metrics.solution = solved.certificate;
    metrics.minimumTaps = static_cast<int>(solved.certificate.size());
    metrics.states = solved.states;
    metrics.colours = puzzle.colourCount();
    metrics.springs = puzzle.springCount();
    metrics.spawners = puzzle.spawnerCount();
    metrics.coverPairs = puzzle.coverPairs();
    metrics.lockedSlots = kRowSlots - puzzle.capacity;
    metrics.randomLossShare = playRandomly(puzzle, options.randomPlays, options.seed).lossShare();
    // The next seed, so the hasty plays do not start from the same one as the random plays.
    metrics.hastyLossShare = playHastily(puzzle, options.randomPlays, options.seed + 1).lossShare();
    metrics.difficulty = difficultyScore(puzzle, metrics.randomLossShare, metrics.hastyLossShare);
    return metrics;
}

std::string describeMetrics(const LevelMetrics& m)
{
    const char* verdict = m.verdict == Verdict::Solvable ? "solvable" : verdictName(m.verdict);
    return fmt::format("{} taps={} colours={} springs={} spawners={} cover={} locks={} random-loss={:.2f} hasty-loss={:.2f} difficulty={}",
        verdict, m.minimumTaps, m.colours, m.springs, m.spawners, m.coverPairs, m.lockedSlots, m.randomLossShare,
        m.hastyLossShare, m.difficulty);
}

}
