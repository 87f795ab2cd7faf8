/*
 * Decides which scene loads when a level is won, restarted or left, and asks the world to load it.
 * The public handlers are exposed by name and end in a load of either the active scene or
 * "MainMenu", with save() run before the request. Level number, hearts and the first-time flag
 * come from the key-value store, so the choice depends on what is stored at the moment of the
 * call. On awake the component also opens the interstitial gate once. A failed load is logged and
 * the current scene stays.
 */
#include "game/level/gameSceneSystem.h"

#include "game/economy/EnergySystem.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/ads/IntersitialAdController.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::array kMenuAfterLevels { 5, 6, 14, 16, 21, 24, 30, 31, 36, 42, 50, 52, 60, 71, 78, 84, 97, 111 };
constexpr int kTutorialLevels = 4;
constexpr int kMenuFromLevel = 6;

}

gameSceneSystem::gameSceneSystem()
{
    expose("ResetScene", &gameSceneSystem::ResetScene);
    expose("backMainMenu", &gameSceneSystem::backMainMenu);
    expose("BackMainMenu", &gameSceneSystem::BackMainMenu);
    expose("LevelCompletedBackMenu", &gameSceneSystem::LevelCompletedBackMenu);
}

bool gameSceneSystem::returnsToMenuAfter(int level)
{
    // A plain search, so the order of the list does not matter: 14 is found and gives true, 15 is
    // not and gives false.
    return std::find(kMenuAfterLevels.begin(), kMenuAfterLevels.end(), level) != kMenuAfterLevels.end();
}

void gameSceneSystem::awake()
{
    openInterstitialGateOnce();
}

// The first level after the tutorial levels may end with an interstitial, so the gate opens at once there.
void gameSceneSystem::openInterstitialGateOnce()
{
    auto& store = world().store();
    // With MyLevel at 4 this returns; at 5 the gate is opened, provided the flag is still 0.
    if (store.getInt(keys::MyLevel) <= kTutorialLevels || store.getInt(keys::ImPlayingFirstTime) != 0)
        return;
    engine::GameObject* object = world().find("IntersitialAdController");
    auto* gate = object ? object->getComponent<IntersitialAdController>() : nullptr;
    if (!gate) {
        // Left unset so that the first scene that has the gate still opens it.
        engine::Log::warning("No \"IntersitialAdController\" in the scene: the interstitial gate stays as it is");
        return;
    }
    gate->liveTimer = 0;
    gate->adsEnabled = true;
    // Set last, after the gate has been changed, so that later scenes stop at the first test.
    store.setInt(keys::ImPlayingFirstTime, 1);
}

void gameSceneSystem::save()
{
    if (insideGamePlayerPrefsSaver)
        insideGamePlayerPrefsSaver->Save();
}

void gameSceneSystem::notifyLevelCompleted()
{
    // Calling an empty std::function throws, so an unset hook has to be skipped.
    if (calculateD137)
        calculateD137();
}

void gameSceneSystem::ResetScene()
{
    save();
    if (auto loaded = world().loadScene(world().activeScene()); !loaded)
        engine::Log::error(loaded.error());
}

void gameSceneSystem::backMainMenu()
{
    save();
    if (auto loaded = world().loadScene("MainMenu"); !loaded)
        engine::Log::error(loaded.error());
}

void gameSceneSystem::BackMainMenu()
{
    auto& store = world().store();
    int hearts = store.getInt(keys::Hearts);
    // Leaving costs one heart, unless the infinite-hearts key exists. The test for more than zero
    // keeps the stored count from going negative: 3 becomes 2, 0 stays 0.
    if (!store.hasKey(keys::HeartInfinityTimer) && hearts > 0)
        store.setInt(keys::Hearts, hearts - 1);
    save();
    // At level 6 and above the player lands in the menu; at 5 or below the same scene is loaded
    // again.
    const std::string next = store.getInt(keys::MyLevel) >= kMenuFromLevel ? std::string("MainMenu") : world().activeScene();
    if (auto loaded = world().loadScene(next); !loaded)
        engine::Log::error(loaded.error());
}

void gameSceneSystem::LevelCompletedBackMenu()
{
    int level = world().store().getInt(keys::MyLevel);
    // Level 4 and below skip both checks and go straight to the reload. Level 5 gets in here and,
    // being in the list, leads to the menu.
    if (level > kTutorialLevels) {
        if (returnsToMenuAfter(level)) {
            backMainMenu();
            notifyLevelCompleted();
            return;
        }
        bool energyReached = false;
        if (EnergySystem* energy = energySystem.get()) {
            // The recheck comes before the flag is read. With no energy system the flag stays
            // false and play goes on.
            energy->RecheckGems();
            energyReached = energy->CheckOrGoToPanel;
        }
        if (energyReached) {
            engine::Log::info("AAAAAAAAAAAitsenergyover");
            backMainMenu();
            notifyLevelCompleted();
            return;
        }
        engine::Log::info("NOOOOOOOOOOOOOitsenergyover");
    }
    ResetScene();
    notifyLevelCompleted();
}
