/*
 * Picks a scene name, keeps it in `sceneName` and passes it to a coroutine that watches the
 * background load frame by frame. `start()` and the exposed operation share the same path through
 * `StartLoading()`.
 */
#include "game/menus/Loading.h"

#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

#include <memory>

namespace {
}

Loading::Loading()
{
    expose("StartLoading", &Loading::StartLoading);
}

void Loading::start()
{
    StartLoading();
}

void Loading::StartLoading()
{
    auto& store = world().store();
    // The first thing a start marks: the first-run values go with the first mark, before this one.
    FirstRunValues::writeIfFirstRun(store);
    // The mark is written in the same pass that reads it as 0, so a second call already takes the
    // other branch and follows `firstLoadScreen`.
    if (store.getInt(keys::PlayingFirstTimeLoading, 0) == 0) {
        sceneName = "MainGamePlay";
        store.setInt(keys::PlayingFirstTimeLoading, 1);
    } else {
        sceneName = firstLoadScreen ? "MainMenu" : "MainGamePlay";
    }
    if (sceneName.empty()) {
        engine::Log::error("Scene name is invalid!");
        return;
    }
    startRoutine(follow(sceneName));
}

// The name is taken by value because the coroutine keeps its parameters across suspensions; a
// reference could outlive the caller's string.
engine::Routine Loading::follow(std::string scene)
{
    engine::Result<std::shared_ptr<engine::SceneLoad>> started = world().loadSceneAsync(scene, false);
    if (!started) {
        engine::Log::error(started.error());
        co_return;
    }
    std::shared_ptr<engine::SceneLoad> load = started.value();
    while (!load->isDone()) {
        if (load->progress() >= 0.9f)
            load->setAllowActivation(true);
        co_await engine::WaitFrame {};
    }
}
