#include "GameScenes.h"

#include "LoadingScene.h"
#include "MainGamePlayScene.h"
#include "MainMenuScene.h"

#include "game/meta/OfferSchedule.h"
#include "game/state/FirstRunValues.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

namespace content {

GameSceneOptions gameSceneOptions(const std::filesystem::path& dataDir)
{
    GameSceneOptions options;
    options.levels = std::make_shared<LevelLibrary>(dataDir);
    return options;
}

void storePlayerAtLevel(engine::KeyValueStore& store, int level)
{
    store.setInt(keys::PlayingFirstTime, 1);
    store.setInt(keys::PlayingFirstTimeLoading, 1);
    store.setInt(keys::FirstTimeHeartsPlaying, 1);
    store.setInt(keys::Hearts, 5);
    store.setInt(keys::MyLevel, level);
    store.setFloat(keys::Money, FirstRunValues::Money);
    store.setInt(keys::PunchPowerCounts, FirstRunValues::PunchPowerCounts);
    store.setInt(keys::KeyCounts, FirstRunValues::KeyCounts);
    store.setInt(keys::WatchCounts, FirstRunValues::WatchCounts);
    store.setInt(keys::Tickets, FirstRunValues::Tickets);
    // The ready daily reward was announced and the in-level offers up to this level were shown, so the menu and
    // the level open on what is under their pop-ups.
    store.setInt(keys::DailyRewardPopUp, 1);
    for (std::size_t i = 0; i < OfferSchedule::offers.size(); ++i)
        if (OfferSchedule::offers[i].level <= level)
            store.setInt(keys::OfferInGame.of(i + 1), 1);
}

void registerGameScenes(engine::World& world, GameSceneOptions options)
{
    // Before any scene reads the saves: every key in them is what its row of the key table says from here on.
    mendStoredValues(world.store(), world.clock());
    // A failed build has logged its errors and shows the first; there is nothing more to do with it here.
    world.scenes().registerScene(kMainGamePlayScene, [options](engine::World& w) { (void)buildMainGamePlay(w, options); });
    world.scenes().registerScene(kMainMenuScene, [options](engine::World& w) { (void)buildMainMenu(w, options); });
    // The run's first scene is the application's start; a loading reached later comes from the play control.
    world.scenes().registerScene(kLoadingScene, [](engine::World& w) { buildLoadingScene(w, w.scenes().loadedCount() == 1); });
}

}
