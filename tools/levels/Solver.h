// Solver: proves a level winnable (and gives a winning order of taps) or proves that no order wins.
//
// Depth-first over settled states with a memory of states known to lose; taps that complete a trio or join a
// colour already in the row are tried first, which finds a win at once on most levels. Every win taps every
// spring exactly once, so the length of a winning order is also the least number of taps. A search that runs
// past its state budget ends undecided rather than guessing.
//
// A level that cannot be won says why: colour totals that are not multiples of three ("Red has 4 springs"),
// a spring no tap can ever reach (it lies under a spring that lies under it in turn, or behind a spot that
// never clears), or a dead end in every order (how far the best order gets).
#pragma once

#include "Puzzle.h"

#include <cstddef>
#include <cstdint>
#include <string>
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
    // Why it cannot be won (empty when it can, or when the search ran out of budget).
    std::string reason;
    // States expanded.
    std::size_t states { 0 };
};

// Spawners (bits) whose springs no order of taps can ever reach: under a spring that is never freed itself
// (springs lying over each other), or springs still to come behind a spot that a never-freed spring lies on.
std::uint32_t unreachableSpawners(const Puzzle& puzzle);

class Solver {
public:
    explicit Solver(SolveLimits limits = {});
    SolveResult solve(const Puzzle& puzzle) const;

private:
    SolveLimits m_limits;
};

}
