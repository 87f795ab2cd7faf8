/*
 * Keeps a copy of the heart count, redraws it each frame and gates the level restart on it. The
 * infinite-hearts key is looked up in the store at each press, while the count tested is the copy
 * read in start(). Both replay methods end in either restartLevel() or outOfHearts().
 */
#include "game/lives/StatsSystem.h"

#include "game/ads/AdsSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/level/gameSceneSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <string>

StatsSystem::StatsSystem()
{
    expose("Replay", &StatsSystem::Replay);
    expose("ReplayInGame", &StatsSystem::ReplayInGame);
}

void StatsSystem::awake()
{
    // start() has not filled Hearts yet, so drawing the copy here would show 0.
    showCount(HeartSystem::heartsToShow(world()));
}

void StatsSystem::start()
{
    Hearts = HeartSystem::startingHearts(world());
}

void StatsSystem::update()
{
    showCount(Hearts);
}

void StatsSystem::showCount(int hearts)
{
    if (hearts_text)
        hearts_text->text = std::to_string(std::max(hearts, 0));
}

void StatsSystem::Replay()
{
    if (world().store().hasKey(keys::HeartInfinityTimer) || Hearts > 1) {
        restartLevel();
        return;
    }
    outOfHearts();
}

void StatsSystem::ReplayInGame()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::HeartInfinityTimer)) {
        // The last heart buys no restart: with copy and store at 2 the store drops to 1 and the
        // level restarts; at 1 the store goes to 0 and the panel opens.
        if (Hearts < 2) {
            outOfHearts();
            return;
        }
        // The store may have been spent below the copy (a heart left on the way out); never go below 0.
        store.setInt(keys::Hearts, std::max(store.getInt(keys::Hearts) - 1, 0));
    }
    restartLevel();
}

void StatsSystem::outOfHearts()
{
    world().store().setInt(keys::Hearts, 0);
    if (NoMoreHearts)
        NoMoreHearts->setActive(true);
}

void StatsSystem::restartLevel()
{
    if (adsSystem)
        adsSystem->OnApplovinShowInterstitialBtn(false);
    if (GameSceneSystem)
        GameSceneSystem->ResetScene();
    else
        engine::Log::warning("StatsSystem: no gameSceneSystem set; the level cannot restart");
}
