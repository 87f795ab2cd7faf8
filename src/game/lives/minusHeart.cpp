/*
 * Lowers only the stored count, so copies that other components have already read keep their
 * value.
 */
#include "game/lives/minusHeart.h"

#include "game/lives/HeartTimer.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void minusHeart::start()
{
    engine::KeyValueStore& store = world().store();
    if (store.hasKey(HeartTimer::Key))
        return;
    int hearts = store.getInt("Hearts");
    if (hearts > 0)
        store.setInt("Hearts", hearts - 1);
}
