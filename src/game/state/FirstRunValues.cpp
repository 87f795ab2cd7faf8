#include "game/state/FirstRunValues.h"

#include "engine/KeyValueStore.h"

bool FirstRunValues::writeIfFirstRun(engine::KeyValueStore& store)
{
    if (store.getInt(WrittenKey) != 0)
        return false;
    store.setInt("MyLevel", MyLevel);
    store.setFloat("Money", Money);
    store.setInt("Tickets", Tickets);
    store.setInt("PunchPowerCounts", PunchPowerCounts);
    store.setInt("KeyCounts", KeyCounts);
    store.setInt("WatchCounts", WatchCounts);
    store.setInt(WrittenKey, 1);
    // Now, not at a flush that a frame may hold back. A failure is the store's to warn about; the values stay
    // pending for the next write-out, still all together.
    static_cast<void>(store.writeOut());
    return true;
}
