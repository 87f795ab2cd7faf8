/*
 * Spends directly in the store, so counters holding a copy do not change.
 */
#include "game/lives/minusHeart.h"

#include "game/lives/HeartTimer.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void minusHeart::start()
{
    engine::KeyValueStore& store = world().store();
    // Only the key's existence counts; HeartTimer deletes it when the period ends.
    if (store.hasKey(keys::HeartInfinityTimer))
        return;
    int hearts = store.getInt(keys::Hearts);
    if (hearts > 0)
        store.setInt(keys::Hearts, hearts - 1);
}
