/*
 * With the switch set, stores level -1 and hides the arena at start; otherwise does nothing.
 */
#include "game/menus/creatives.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void creatives::start()
{
    if (!isActive)
        return;
    world().store().setInt("MyLevel", -1);
    if (MainArena)
        MainArena->setActive(false);
}
