#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"

bool FirstRunValues::writeIfFirstRun(engine::KeyValueStore& store)
{
    if (store.getInt(keys::PlayingFirstTime) != 0)
        return false;
    store.setInt(keys::MyLevel, MyLevel);
    store.setFloat(keys::Money, Money);
    store.setInt(keys::Tickets, Tickets);
    store.setInt(keys::PunchPowerCounts, PunchPowerCounts);
    store.setInt(keys::KeyCounts, KeyCounts);
    store.setInt(keys::WatchCounts, WatchCounts);
    store.setInt(keys::PlayingFirstTime, 1);
    // Now, not at a flush that a frame may hold back. A failure is the store's to warn about; the values stay
    // pending for the next write-out, still all together.
    static_cast<void>(store.writeOut());
    return true;
}
