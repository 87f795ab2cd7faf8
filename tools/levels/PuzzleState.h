// PuzzleState: one moment of a level between taps, with everything settled — how many springs each spawner
// has given up, which spawners wait for their spot to clear, and the colours standing in the holder row.
//
// Row counts stay below three because three of a colour merge at once. The packed key identifies a state for
// the solver's memory (4 bits per spawner, so at most 15 springs per spawner).
#pragma once

#include "Puzzle.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace levels {

struct PuzzleStateKey {
    std::uint64_t taken { 0 };
    std::uint32_t rest { 0 };
    bool operator==(const PuzzleStateKey&) const = default;
};

struct PuzzleStateKeyHash {
    std::size_t operator()(const PuzzleStateKey& key) const noexcept
    {
        std::uint64_t h = key.taken * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(key.rest) + 0x632BE59BD9B4E019ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

struct PuzzleState {
    // Springs tapped away from each spawner.
    std::array<std::uint8_t, kMaxSpawners> taken {};
    // Spawners that still hold springs but show none: their spot is taken by another spring.
    std::uint32_t waiting { 0 };
    // Springs of each colour in the holder row.
    std::array<std::uint8_t, kColourCount> row {};

    int rowSize() const;
    PuzzleStateKey key() const;
};

}
