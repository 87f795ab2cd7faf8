/*
 * Reads the stored level and difficulty once at start and turns on the matching arena objects.
 */
#include "game/economy/ArenaSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace {

// The links are optional, so an unset one is skipped.
void show(const engine::Ref<engine::GameObject>& object)
{
    if (object)
        object->setActive(true);
}

}

void ArenaSystem::start()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::HardLevel) == 1)
        HardLevel = true;
    else
        SimpleLevel = true;
    // Level 35 still shows the arena of its difficulty; level 36 shows the shared later one.
    bool later = store.getInt(keys::MyLevel) >= 36;
    if (SimpleLevel)
        show(later ? HarderArenaAfter35Lvl : SimpleArena);
    if (HardLevel) {
        show(later ? HarderArenaAfter35Lvl : HardLevelArena);
        for (const auto& thing : HardLevelThings)
            show(thing);
    }
}
