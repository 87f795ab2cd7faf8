/*
 * Starts the main gameplay on the first press and ignores later ones through a stored flag.
 */
#include "game/meta/FirstDailyReward.h"

#include "game/menus/SceneManage.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

FirstDailyReward::FirstDailyReward()
{
    expose("FirstTimePress", &FirstDailyReward::FirstTimePress);
}

void FirstDailyReward::FirstTimePress()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt("FirstTimePressOkay") != 0)
        return;
    // Set before the call, so a repeated press returns above.
    store.setInt("FirstTimePressOkay", 1);
    if (sceneManager)
        sceneManager->StartMainGameplay();
}
