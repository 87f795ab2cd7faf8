// FirstRunValues: what a new player starts with, in one place.
//
// The scene objects that hold the balances (MoneySystem, TicketSystem, SuperPowers, LevelSystemGamePlay)
// carry these values until a saver loads stored ones; the saver created first on a fresh install writes
// them. Changing a value here changes only what new players get: stored balances are never touched.
#pragma once

struct FirstRunValues {
    static constexpr int MyLevel = 1;
    static constexpr float Money = 100;
    static constexpr int Tickets = 1;
    static constexpr int PunchPowerCounts = 1;
    static constexpr int KeyCounts = 1;
    static constexpr int WatchCounts = 1;
};
