// RandomPlays: how often a player who taps any allowed spring at random loses the level, and how often a
// hasty but sensible one does (it taps a spring whose colour already waits in the row, the fullest colour
// first, picking at random among equals, and otherwise any allowed spring).
//
// Each play starts from the level's start and taps until it wins, fills the row, or is left with nothing it
// may tap. The seed makes the shares repeatable for a given level. With many colours nearly every random play
// loses, so the hasty player's share is what still tells the later levels apart.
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
RandomPlayStats playHastily(const Puzzle& puzzle, int plays, std::uint64_t seed);

}
