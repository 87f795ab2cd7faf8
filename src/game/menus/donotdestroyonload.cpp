/*
 * Asks the world at creation to keep this object across scene loads.
 */
#include "game/menus/donotdestroyonload.h"

#include "engine/World.h"

void donotdestroyonload::awake()
{
    world().keepAcrossLoads(gameObject());
}
