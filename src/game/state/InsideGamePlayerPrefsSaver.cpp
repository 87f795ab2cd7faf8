/*
 * Copies balances, booster counts and the level between scene objects and the store. Save() and
 * Load() mirror each other key for key, and the base class decides which of them runs at creation.
 * Each reference is checked separately, so one missing object does not stop the others.
 */
#include "game/state/InsideGamePlayerPrefsSaver.h"

#include "game/state/FirstRunValues.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

void InsideGamePlayerPrefsSaver::Save()
{
    engine::KeyValueStore& store = world().store();
    // "Money" and "Tickets" are also written by the menu's saver, so the key names and number
    // types must stay the same in both.
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        store.setFloat("Money", moneySystem->Money);
    if (present(static_cast<bool>(superPowers), "SuperPowers")) {
        store.setInt("PunchPowerCounts", superPowers->PunchPowerCounts);
        store.setInt("KeyCounts", superPowers->KeyCounts);
        store.setInt("WatchCounts", superPowers->WatchCounts);
    }
    if (present(static_cast<bool>(levelSystemGamePlay), "LevelSystemGamePlay"))
        store.setInt("MyLevel", levelSystemGamePlay->MyLevel);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        store.setInt("Tickets", ticketSystem->Tickets);
}

void InsideGamePlayerPrefsSaver::Load()
{
    engine::KeyValueStore& store = world().store();
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        moneySystem->Money = store.getFloat("Money");
    // The three booster counts hang on one reference, so they are loaded or skipped together.
    if (present(static_cast<bool>(superPowers), "SuperPowers")) {
        superPowers->PunchPowerCounts = store.getInt("PunchPowerCounts");
        superPowers->KeyCounts = store.getInt("KeyCounts");
        superPowers->WatchCounts = store.getInt("WatchCounts");
    }
    // Missing only when the menu saver made the first run; a level 0 would place no board at all.
    if (present(static_cast<bool>(levelSystemGamePlay), "LevelSystemGamePlay"))
        levelSystemGamePlay->MyLevel = store.getInt("MyLevel", FirstRunValues::MyLevel);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        ticketSystem->Tickets = store.getInt("Tickets");
}
