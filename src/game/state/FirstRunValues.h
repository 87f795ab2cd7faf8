// FirstRunValues: what a new player starts with, in one place.
//
// The scene objects that hold the balances (MoneySystem, TicketSystem, SuperPowers, LevelSystemGamePlay)
// carry these values until a saver loads stored ones; the saver created first on a fresh install writes
// them. Changing a value here changes only what new players get: stored balances are never touched.
#pragma once

#include <array>

struct FirstRunValues {
    static constexpr int MyLevel = 1;
    static constexpr float Money = 100;
    static constexpr int Tickets = 1;
    static constexpr int PunchPowerCounts = 1;
    static constexpr int KeyCounts = 1;
    static constexpr int WatchCounts = 1;

    // Set once a saver has written the values; until then the next start writes them over whatever is stored.
    static constexpr const char* WrittenKey = "PlayingFirstTime";
    // The keys that first write sets.
    static constexpr std::array<const char*, 6> Keys { "MyLevel", "Money", "Tickets", "PunchPowerCounts", "KeyCounts", "WatchCounts" };
};
