// FirstRunValues: what a new player starts with, in one place, and the one write that gives it to them.
//
// The scene objects that hold the balances (MoneySystem, TicketSystem, SuperPowers, LevelSystemGamePlay)
// carry these values until a saver loads stored ones. On a fresh install (no "PlayingFirstTime") whatever of
// the game runs first (the loading scene on a start, a saver where a scene opens without it) writes every
// first-run value of both savers together with that mark, in one write-out, at once, before it marks
// anything of its own. So a quit or a kill at any moment leaves either a fresh install or the whole set: the
// menu saver can no longer mark the first run done with only its coins and tickets, leaving the gameplay
// saver to load no level and no starter boosters. Changing a value here changes only what new players get:
// stored balances are never touched.
#pragma once

#include "game/state/StoredKeys.h"

#include <array>

namespace engine {
class KeyValueStore;
}

struct FirstRunValues {
    static constexpr int MyLevel = 1;
    static constexpr float Money = 100;
    static constexpr int Tickets = 1;
    static constexpr int PunchPowerCounts = 1;
    static constexpr int KeyCounts = 1;
    static constexpr int WatchCounts = 1;

    // Set together with the values; until then the next start writes them over whatever is stored.
    // The keys that first write sets.
    static constexpr std::array<StoredKey, 6> Keys { keys::MyLevel, keys::Money, keys::Tickets, keys::PunchPowerCounts, keys::KeyCounts,
        keys::WatchCounts };

    // On a fresh install, writes every value above and keys::PlayingFirstTime in one write-out, at once; true when it did.
    static bool writeIfFirstRun(engine::KeyValueStore& store);
};
