// coilix: the program. Parses the command line, builds the World with its scenes and runs the loop.
#include "CommandLine.h"
#include "LevelRun.h"
#include "LevelsRun.h"
#include "PrefsCommand.h"

#include "content/DemoScene.h"
#include "content/LevelFlowScenes.h"
#include "engine/DataPaths.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/LogFile.h"
#include "engine/SystemClock.h"
#include "engine/World.h"
#include "levels/LevelPlay.h"
#include "frontend/FrontEnd.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::optional<std::filesystem::path> dataDirOverride(const app::Options& options)
{
    if (options.dataDir.empty())
        return std::nullopt;
    return std::filesystem::path(options.dataDir);
}

int runPrefs(const app::Options& options)
{
    return app::runPrefsCommand({ dataDirOverride(options), options.prefs, options.prefsSet, options.prefsDelete });
}

// The game's own data (level layouts, configuration): $COILIX_GAME_DATA when set, else the tree it was built from.
std::string gameDataDir()
{
    if (const char* fromEnvironment = std::getenv("COILIX_GAME_DATA"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return COILIX_DATA_DIR;
}

// The World's services as the command line asks for them: the store in the data directory, the clock shifted
// for QA, the seed.
std::optional<engine::WorldSettings> worldSettings(const app::Options& options)
{
    auto paths = engine::DataPaths::resolve(dataDirOverride(options));
    if (!paths)
        return std::nullopt;
    engine::WorldSettings settings;
    settings.seed = options.seed;
    settings.store = std::make_shared<engine::KeyValueStore>(paths->prefsFile());
    settings.clock = std::make_shared<engine::SystemClock>(engine::TimeSpan::fromSeconds(options.clockOffset.value_or(0)));
    return settings;
}

int runHeadlessDemo(const app::Options& options, engine::WorldSettings settings)
{
    engine::World world(std::move(settings));
    content::registerDemoScene(world);
    world.loadScene(content::kDemoScene);
    engine::HeadlessRunner runner(world);
    runner.step(options.frames < 0 ? 600 : options.frames);
    std::printf("%s\n", content::demoSummary(world).c_str());
    world.shutdown();
    return 0;
}

frontend::WindowOptions windowOptions(const app::Options& options)
{
    frontend::WindowOptions window;
    if (options.resolution) {
        window.width = options.resolution->first;
        window.height = options.resolution->second;
    }
    window.fullscreen = options.fullscreen && !options.windowed;
    window.screenshotPath = options.screenshot;
    window.frames = options.frames;
    return window;
}

// The game's scenes, entered as at an application start: "LoadingScene" goes on to play or to the menu.
void registerGame(engine::World& world)
{
    content::registerLevelFlowGameplayScene(world, { gameDataDir(), true });
    content::registerMenuAndLoadingScenes(world);
}

// QA's --level: once the first gameplay scene is up (and a fresh install has written its first-run values),
// store the level and play it from the start.
void jumpToLevel(engine::World& world, int level)
{
    auto done = std::make_shared<bool>(false);
    world.scenes().addLoadedListener([&world, level, done](const std::string& scene) {
        if (*done || scene != content::kMainGamePlayScene)
            return;
        *done = true;
        world.store().setInt("MyLevel", level);
        world.loadScene(content::kMainGamePlayScene);
    });
}

// The window path: the game (or the runtime demo) on screen, or offscreen into a PNG with --screenshot.
int runWindowed(const app::Options& options, engine::WorldSettings settings)
{
    engine::World world(std::move(settings));
    if (options.demo) {
        content::registerDemoScene(world);
        world.loadScene(content::kDemoScene);
    } else {
        registerGame(world);
        if (options.level)
            jumpToLevel(world, *options.level);
        world.loadScene(content::kLoadingScene);
    }
    return frontend::runWindowed(world, windowOptions(options));
}

}

int main(int argc, char** argv)
{
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "coilix: %s\nTry 'coilix --help'.\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("coilix %s\n", COILIX_VERSION);
        return 0;
    }
    if (options.prefs || !options.prefsSet.empty() || !options.prefsDelete.empty())
        return runPrefs(options);
    std::unique_ptr<engine::LogFile> logFile;
    if (auto paths = engine::DataPaths::resolve(dataDirOverride(options)))
        logFile = std::make_unique<engine::LogFile>(paths->stateDir() / "coilix.log");
    auto settings = worldSettings(options);
    if (!settings)
        return 1;
    // Level runs print one line per outcome; the game's own warnings go to the log file only.
    if (options.headless && (options.levels || options.level))
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
    if (options.headless && options.levels)
        return app::runLevelsHeadless({ .first = options.levels->first, .last = options.levels->second,
            .seed = options.seed, .dataDir = gameDataDir() });
    // One level with the built-in player: the level's winning order (its certificate, or the solver's).
    if (options.headless && options.level && options.autoplay)
        return levels::playLevels(*options.level, *options.level, { .dataDir = gameDataDir(), .seed = options.seed }, stdout);
    if (options.headless && options.level)
        return app::runLevelHeadless(*options.level, options.autoplay, options.seed, gameDataDir(),
            options.frames < 0 ? 60 * 60 * 10 : options.frames);
    bool window = !options.headless && (!options.screenshot.empty() || frontend::displayAvailable());
    if (!options.headless && !window)
        std::fprintf(stderr, "coilix: no display available; running headless (--headless)\n");
    if (window)
        return runWindowed(options, std::move(*settings));
    return runHeadlessDemo(options, std::move(*settings));
}
