/*
 * Does nothing unless `isActive` is set; otherwise it overwrites the stored level, whose former
 * value is not kept here.
 */
#include "game/menus/creatives.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void creatives::start()
{
    if (!isActive)
        return;
    world().store().setInt(keys::MyLevel, -1);
    if (MainArena)
        MainArena->setActive(false);
}
