// coilix: the program. Parses the command line, starts the one game (or the runtime demo) on the player's
// saves and runs it in a window or headless.
#include "Boot.h"
#include "CommandLine.h"
#include "Game.h"
#include "HeadlessGame.h"
#include "PlayerStore.h"
#include "NotificationsCommand.h"
#include "PrefsCommand.h"

#include "engine/DataPaths.h"
#include "engine/Log.h"
#include "engine/LogFile.h"
#include "frontend/FrontEnd.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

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
std::filesystem::path gameDataDir()
{
    if (const char* fromEnvironment = std::getenv("COILIX_GAME_DATA"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    // An installed program finds its data beside itself (bin/../share/coilix), wherever it was installed.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path installed = self.parent_path() / COILIX_INSTALLED_DATA;
        if (std::filesystem::is_directory(installed / "levels", error))
            return installed.lexically_normal();
    }
    return COILIX_DATA_DIR;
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
    window.exitAtFirstInteractiveFrame = options.firstFrame;
    return window;
}

app::GameSetup gameSetup(const app::Options& options, std::shared_ptr<engine::KeyValueStore> store)
{
    app::GameSetup setup;
    setup.store = std::move(store);
    setup.gameData = gameDataDir();
    setup.seed = options.seed;
    setup.clockShift = engine::TimeSpan::fromSeconds(options.clockOffset.value_or(0));
    setup.startLevel = options.levels ? std::optional<int>(options.levels->first) : options.level;
    setup.demo = options.demo;
    return setup;
}

app::HeadlessOptions headlessOptions(const app::Options& options)
{
    app::HeadlessOptions headless;
    headless.frames = options.frames;
    headless.autoplay = options.autoplay;
    headless.level = options.level;
    headless.levels = options.levels;
    headless.screenshot = options.screenshot;
    headless.gameData = gameDataDir();
    return headless;
}

int runGame(const app::Options& options, bool headless)
{
    auto opened = app::openPlayerStore({ dataDirOverride(options), options.fresh });
    if (!opened) {
        std::fprintf(stderr, "coilix: %s\n", opened.error().c_str());
        return 1;
    }
    if (opened->movedAsideTo)
        std::fprintf(stderr, "coilix: --fresh: the earlier saves were moved to %s\n", opened->movedAsideTo->string().c_str());
    app::GameSetup setup = gameSetup(options, opened->store);
    setup.notifications = app::openNotifications(opened->file.parent_path(), *opened->store);
    app::Game game(std::move(setup));
    if (headless)
        return app::runHeadless(game, headlessOptions(options), stdout, stderr);
    frontend::WindowOptions window = windowOptions(options);
    window.overlayNotes = [&game] { return app::bootSteps(game.world()); };
    int status = frontend::runWindowed(game.world(), window);
    if (auto shut = game.shutdown(); !shut) {
        std::fprintf(stderr, "coilix: %s\n", shut.error().c_str());
        return 1;
    }
    return status;
}

}

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with EFBIG, which the store handles, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "coilix: %s\nTry 'coilix --help'.\n", parsed.error().c_str());
        return 2;
    }
    const app::Options& options = *parsed;
    if (options.help) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("coilix %s\ndata %s\n", COILIX_VERSION, gameDataDir().c_str());
        return 0;
    }
    if (options.prefs || !options.prefsSet.empty() || !options.prefsDelete.empty())
        return runPrefs(options);
    if (options.notifications)
        return app::runNotificationsCommand(dataDirOverride(options), std::cout, std::cerr);
    std::unique_ptr<engine::LogFile> logFile;
    if (auto paths = engine::DataPaths::resolve(dataDirOverride(options)))
        logFile = std::make_unique<engine::LogFile>(paths->stateDir() / "coilix.log");
    // Headless runs print their own lines; the game's warnings go to the log file only.
    if (options.headless)
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
    bool window = !options.headless && (!options.screenshot.empty() || options.firstFrame || frontend::displayAvailable());
    if (!options.headless && !window)
        std::fprintf(stderr, "coilix: no display available; running headless (--headless)\n");
    return runGame(options, !window);
}
