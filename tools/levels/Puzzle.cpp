/*
 * Works out counts and checks afresh from the queues and masks on each call, so edits to the
 * vectors show at once. normalise brings the masks to the length of the queues, which PuzzleRules
 * relies on when it indexes them by spawner.
 */
#include "Puzzle.h"

#include <bit>

namespace levels {

int Puzzle::springCount() const
{
    int total = 0;
    for (const auto& queue : springs)
        total += static_cast<int>(queue.size());
    return total;
}

// A colour outside 0..7 is skipped, which keeps the index in range.
std::array<int, kColourCount> Puzzle::colourTotals() const
{
    std::array<int, kColourCount> totals {};
    for (const auto& queue : springs)
        for (int colour : queue)
            if (colour >= 0 && colour < kColourCount)
                ++totals[static_cast<std::size_t>(colour)];
    return totals;
}

int Puzzle::colourCount() const
{
    int used = 0;
    for (int total : colourTotals())
        used += total > 0 ? 1 : 0;
    return used;
}

bool Puzzle::totalsAreTriples() const
{
    for (int total : colourTotals())
        if (total % 3 != 0)
            return false;
    return true;
}

int Puzzle::coverPairs() const
{
    int pairs = 0;
    // Each set bit is one ordered pair, and a spawner's own bit is masked out. Masks 0b110 for
    // spawner 0 and 0b001 for spawner 1 give three.
    for (std::size_t j = 0; j < coveredBy.size(); ++j)
        pairs += std::popcount(coveredBy[j] & ~bit(static_cast<int>(j)));
    return pairs;
}

bool Puzzle::fitsStateKey() const
{
    if (spawnerCount() > kMaxSpawners)
        return false;
    for (const auto& queue : springs)
        if (queue.size() > static_cast<std::size_t>(kMaxSpringsPerSpawner))
            return false;
    return true;
}

void Puzzle::normalise()
{
    coveredBy.resize(springs.size(), 0);
    spotBlockedBy.resize(springs.size(), 0);
}

}
