/*
 * Copies the gameplay balances between the scene components and the key-value store, one component
 * at a time. Load() runs from the base class's awake(), and Save() from its focus, pause and quit
 * handlers. Money and Tickets use the same keys as the menu's saver, which is how those balances
 * carry over between the two scenes.
 */
#include "game/state/InsideGamePlayerPrefsSaver.h"

#include "game/state/FirstRunValues.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

// Must not run before Load(): it would overwrite the stored balances with whatever the components
// started with.
void InsideGamePlayerPrefsSaver::Save()
{
    engine::KeyValueStore& store = world().store();
    // present() guards the dereference as well as giving the warning, so it has to stay in front
    // of each use of a link.
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        store.setFloat(keys::Money, moneySystem->Money);
    if (present(static_cast<bool>(superPowers), "SuperPowers")) {
        store.setInt(keys::PunchPowerCounts, superPowers->PunchPowerCounts());
        store.setInt(keys::KeyCounts, superPowers->KeyCounts());
        store.setInt(keys::WatchCounts, superPowers->WatchCounts());
    }
    if (present(static_cast<bool>(levelSystemGamePlay), "LevelSystemGamePlay"))
        store.setInt(keys::MyLevel, levelSystemGamePlay->MyLevel);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        store.setInt(keys::Tickets, ticketSystem->Tickets);
}

void InsideGamePlayerPrefsSaver::Load()
{
    engine::KeyValueStore& store = world().store();
    if (present(static_cast<bool>(moneySystem), "MoneySystem"))
        moneySystem->Money = store.getFloat(keys::Money);
    if (present(static_cast<bool>(superPowers), "SuperPowers")) {
        // Booster counts go through restoreCount(), one call per booster, and each key here must
        // match the one Save() writes for the same booster.
        superPowers->restoreCount(SuperPowers::Booster::Punch, store.getInt(keys::PunchPowerCounts));
        superPowers->restoreCount(SuperPowers::Booster::Key, store.getInt(keys::KeyCounts));
        superPowers->restoreCount(SuperPowers::Booster::Timer, store.getInt(keys::WatchCounts));
    }
    // Missing only when the menu saver made the first run; a level 0 would place no board at all.
    if (present(static_cast<bool>(levelSystemGamePlay), "LevelSystemGamePlay"))
        levelSystemGamePlay->MyLevel = store.getInt(keys::MyLevel, FirstRunValues::MyLevel);
    if (present(static_cast<bool>(ticketSystem), "TicketSystem"))
        ticketSystem->Tickets = store.getInt(keys::Tickets);
}
