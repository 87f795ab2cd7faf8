/*
 * Runs the two savers, where they are set, before asking for the loading scene, so the saves come
 * ahead of the scene change; a load that fails is only logged.
 */
#include "game/menus/SceneManage.h"

#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/Log.h"
#include "engine/World.h"

SceneManage::SceneManage()
{
    expose("StartMainGameplay", &SceneManage::StartMainGameplay);
}

void SceneManage::StartMainGameplay()
{
    if (insideGamePlayerPrefsSaver)
        insideGamePlayerPrefsSaver->Save();
    if (playerPrefsSaver)
        playerPrefsSaver->Save();
    if (auto loaded = world().loadScene("LoadingScene"); !loaded)
        engine::Log::error(loaded.error());
}
