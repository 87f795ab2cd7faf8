/*
 * Lets the first press through to the start of play and drops later ones; the stored flag is set
 * before the call into the scene manager.
 */
#include "game/meta/FirstDailyReward.h"

#include "game/menus/SceneManage.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

FirstDailyReward::FirstDailyReward()
{
    expose("FirstTimePress", &FirstDailyReward::FirstTimePress);
}

void FirstDailyReward::FirstTimePress()
{
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::FirstTimePressOkay) != 0)
        return;
    store.setInt(keys::FirstTimePressOkay, 1);
    if (sceneManager)
        sceneManager->StartMainGameplay();
}
