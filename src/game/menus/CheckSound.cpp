/*
 * Writes the muted default only while the first-run flag is 0, so a value stored later is not
 * overwritten.
 */
#include "game/menus/CheckSound.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void CheckSound::awake()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::FirstTimePlayingForMuteMusic) != 0)
        return;
    store.setInt(keys::MuteMusic, 1);
    store.setInt(keys::FirstTimePlayingForMuteMusic, 1);
}
