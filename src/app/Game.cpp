#include "Game.h"
#include "Boot.h"

#include "game/meta/NotificationCenter.h"
#include "game/state/StoredKeys.h"

#include "EditorLaunch.h"

#include "content/DemoScene.h"
#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "engine/AudioSynth.h"

#include "engine/Log.h"
#include "engine/SystemClock.h"

namespace app {

namespace {

engine::WorldSettings worldSettings(const GameSetup& setup, std::shared_ptr<engine::KeyValueStore> store, std::shared_ptr<MovableClock> clock)
{
    engine::WorldSettings settings;
    settings.seed = setup.seed;
    settings.store = std::move(store);
    settings.clock = std::move(clock);
    return settings;
}

// A notification that falls due while the game runs shows on the desktop as well as in the game's banner.
void showOnDesktop(engine::World& world, std::shared_ptr<sdk::DesktopNotifier> notifier)
{
    NotificationCenter::of(world).addListener([notifier](const sdk::ScheduledNotification& due) {
        if (auto shown = notifier->show(due.title, due.text); !shown)
            engine::Log::warning("Desktop notification \"{0}\" not shown: {1}", due.title, shown.error());
    });
}

sdk::MediationScript adsScript(const GameSetup& setup)
{
    sdk::MediationScript script;
    if (setup.ads) {
        script = *setup.ads;
    } else if (auto read = sdk::readMediationScript(setup.gameData / "ads" / "mediation.json")) {
        script = *read;
    } else {
        engine::Log::warning("No ads in this run: {0}", read.error());
        script.sdkKey.clear();
    }
    return setup.adsMode ? sdk::applyMode(std::move(script), *setup.adsMode) : script;
}

std::shared_ptr<content::LevelLibrary> registerGame(engine::World& world, const std::filesystem::path& gameData, bool developer)
{
    content::GameSceneOptions options = content::gameSceneOptions(gameData);
    options.developer = developer;
    // The level files and the music are made while the loading scene shows, not in the frame the first level
    // builds.
    engine::AudioSynth::makeAhead("music");
    auto levels = std::make_shared<content::LevelLibrary>(gameData);
    levels->prefetch();
    options.levels = levels;
    content::registerGameScenes(world, options);
    return levels;
}

}

Game::Game(GameSetup setup)
    : m_store(setup.store ? setup.store : std::make_shared<engine::KeyValueStore>())
    , m_clock(std::make_shared<MovableClock>(setup.baseClock ? setup.baseClock : std::make_shared<engine::SystemClock>(), setup.clockShift))
    , m_world(std::make_unique<engine::World>(worldSettings(setup, m_store, m_clock)))
    , m_demo(setup.demo)
{
    if (m_demo) {
        content::registerDemoScene(*m_world);
        if (auto loaded = m_world->loadScene(content::kDemoScene); !loaded)
            engine::Log::error(loaded.error());
        return;
    }
    if (setup.notifications)
        NotificationCenter::install(*m_world, setup.notifications);
    if (setup.desktopNotifier)
        showOnDesktop(*m_world, setup.desktopNotifier);
    std::shared_ptr<content::LevelLibrary> levels = registerGame(*m_world, setup.gameData, setup.developer);
    bootFramework(*m_world, { setup.gameData, setup.remoteConfig, setup.analyticsLogDir, setup.collectorQueueFile, adsScript(setup) });
    if (setup.editor) {
        launchEditor(*m_world, std::move(*setup.editor), levels);
        return;
    }
    if (setup.startLevel)
        jumpToLevel(*setup.startLevel);
    if (auto loaded = m_world->loadScene(content::kLoadingScene); !loaded)
        engine::Log::error(loaded.error());
}

Game::~Game()
{
    if (!m_shutDown)
        (void)shutdown();
}

engine::Result<void> Game::shutdown()
{
    if (m_shutDown)
        return {};
    m_shutDown = true;
    m_world->shutdown();
    // The World's own write-out at quit ran above; what it could not write is still pending.
    if (m_store->pendingCount() > 0 && !m_store->writeOut())
        return engine::Error { "the saves could not be written to " + (m_store->file() ? m_store->file()->string() : std::string("memory")) };
    return {};
}

// The first scene the start settles into (menu or level) has loaded and its savers have written a first
// run's values; the level is stored over them and played from the start.
void Game::jumpToLevel(int level)
{
    auto done = std::make_shared<bool>(false);
    engine::World& world = *m_world;
    world.scenes().addLoadedListener([&world, level, done](const std::string& scene) {
        if (*done || scene == content::kLoadingScene)
            return;
        *done = true;
        world.store().setInt(keys::MyLevel, level);
        if (auto loaded = world.loadScene(content::kMainGamePlayScene); !loaded)
            engine::Log::error(loaded.error());
    });
}

}
