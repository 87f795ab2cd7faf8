// Solver: proves a level winnable (and gives a winning order of taps) or proves that no order wins.
//
// Depth-first over settled states with a memory of states known to lose; taps that complete a trio or join a
// colour already in the row are tried first, which finds a win at once on most levels. Every win taps every
// spring exactly once, so the length of a winning order is also the least number of taps. A search that runs
// past its state budget ends undecided rather than guessing.
#pragma once

#include "Puzzle.h"

#include <cstddef>
#include <vector>

namespace levels {

enum class Verdict { Solvable, Unsolvable, NotTriples, Undecided };

const char* verdictName(Verdict verdict);

struct SolveLimits {
    std::size_t maxStates { 4'000'000 };
};

struct SolveResult {
    Verdict verdict { Verdict::Undecided };
    // Spawner indices (0-based) in tap order; empty unless solvable.
    std::vector<int> certificate;
    // States expanded.
    std::size_t states { 0 };
};

class Solver {
public:
    explicit Solver(SolveLimits limits = {});
    SolveResult solve(const Puzzle& puzzle) const;

private:
    SolveLimits m_limits;
};

}
