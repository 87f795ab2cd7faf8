// Puzzle: a level as the solver sees it — each spawner's springs in the order they come out, who covers whom,
// whose spring lies on whose spot, and the room in the holder row.
//
// Every spring of a spawner comes to rest on the same spot, so both relations are between spawners and hold
// whenever both show a spring. The relations are read from the running game (see SceneProbe), never from a
// second geometry model. At most kMaxSpawners spawners and 15 springs per spawner (the game delivers 10).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace levels {

inline constexpr int kMaxSpawners = 16;
inline constexpr int kMaxSpringsPerSpawner = 15;
inline constexpr int kColourCount = 8;
inline constexpr int kRowSlots = 6;

constexpr std::uint32_t bit(int index) { return 1u << static_cast<unsigned>(index); }

struct Puzzle {
    // Per spawner, the colour numbers (0..7, ColorOption values) in delivery order: entry 0 is shown first.
    std::vector<std::vector<int>> springs;
    // coveredBy[j]: the spawners whose shown spring lies over spawner j's shown spring (j cannot be tapped).
    std::vector<std::uint32_t> coveredBy;
    // spotBlockedBy[j]: the spawners whose shown spring has parts on spawner j's spot. After j's spring leaves,
    // j brings out its next only once no such spring remains there.
    std::vector<std::uint32_t> spotBlockedBy;
    // Places of the holder row that springs can use: six minus the locked slots.
    int capacity { kRowSlots };
    // Spawners that hold springs but show none when play starts from this puzzle: their spot is taken (a
    // level met part-way, see ScenePuzzle). A level from its file starts with every spawner showing.
    std::uint32_t waitingAtStart { 0 };

    int spawnerCount() const { return static_cast<int>(springs.size()); }
    int springCount() const;
    std::array<int, kColourCount> colourTotals() const;
    int colourCount() const;
    // Three of a colour merge, so only totals that are multiples of three can all be cleared.
    bool totalsAreTriples() const;
    // Ordered pairs (i covers j) among the spawners.
    int coverPairs() const;
    // At most kMaxSpawners spawners of kMaxSpringsPerSpawner springs, as the solver's state key holds.
    bool fitsStateKey() const;
    // Sizes the relation vectors to the spawner count (missing entries: no relation).
    void normalise();
};

}
