// LevelRating: the numbers `verify` and `rate` print for a level, and the difficulty score built from them.
//
// The score runs from 0 to 100: most of it is how often random and hasty players lose (see RandomPlays),
// the rest rewards more colours, springs lying over others, and locked slots. It is a ranking aid for
// the generator's curve, not a promise about human play.
#pragma once

#include "Puzzle.h"
#include "Solver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

struct LevelMetrics {
    Verdict verdict { Verdict::Undecided };
    // Why the level cannot be won, as the solver gives it.
    std::string reason;
    std::vector<int> solution;
    int minimumTaps { 0 };
    int colours { 0 };
    int springs { 0 };
    int spawners { 0 };
    int coverPairs { 0 };
    int lockedSlots { 0 };
    double randomLossShare { 0 };
    double hastyLossShare { 0 };
    int difficulty { 0 };
    std::size_t states { 0 };
};

struct RatingOptions {
    int randomPlays { 300 };
    std::uint64_t seed { 0x5EED };
    SolveLimits limits {};
};

int difficultyScore(const Puzzle& puzzle, double randomLossShare, double hastyLossShare);
LevelMetrics rateLevel(const Puzzle& puzzle, const RatingOptions& options = {});
// "solvable taps=30 colours=4 springs=30 spawners=6 cover=3 locks=0 random-loss=0.42 hasty-loss=0.10 difficulty=38".
std::string describeMetrics(const LevelMetrics& metrics);

}
