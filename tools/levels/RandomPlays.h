// RandomPlays: how often a player who taps any allowed spring at random loses the level.
//
// Each play starts from the level's start and taps uniformly among the allowed springs until it wins, fills
// the row, or is left with nothing it may tap. The seed makes the share repeatable for a given level.
#pragma once

#include "Puzzle.h"

#include <cstdint>

namespace levels {

struct RandomPlayStats {
    int plays { 0 };
    int losses { 0 };
    double lossShare() const { return plays > 0 ? static_cast<double>(losses) / plays : 0.0; }
};

RandomPlayStats playRandomly(const Puzzle& puzzle, int plays, std::uint64_t seed);

}
