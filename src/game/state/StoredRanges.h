// StoredRanges: the valid range of every number the game keeps in the store, enforced where values enter.
//
// A number read from the saves file, set by the game, or stored by `coilix --prefs-set` that lies outside its
// range (or is no number at all, NaN) is replaced by the nearest sound value, with a warning naming the key and
// the value, and the game goes on from there: a level 0 would place no board, a level at the largest integer
// would overflow at the next win, a balance of 3.4e38 coins turns into infinity at the next reward.
// docs/reliability.md lists the same table with the reasons.
#pragma once

namespace engine {
class KeyValueStore;
}

// Level numbers as the level files and the command line know them.
inline constexpr int kHighestLevel = 100000;
// Coins are whole numbers kept in a float, which holds every whole number up to 2^24 exactly.
inline constexpr float kMostCoins = 10'000'000;

// Registers the ranges with the store (again is harmless) and mends what it already holds.
void applyStoredRanges(engine::KeyValueStore& store);
