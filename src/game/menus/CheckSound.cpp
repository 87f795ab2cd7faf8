/*
 * Writes the muted default once; the flag keeps later runs from overriding the player's choice.
 */
#include "game/menus/CheckSound.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

void CheckSound::awake()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt("FirstTimePlayingForMuteMusic") != 0)
        return;
    store.setInt("MuteMusic", 1);
    store.setInt("FirstTimePlayingForMuteMusic", 1);
}
