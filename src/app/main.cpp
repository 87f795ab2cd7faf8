// coilix: the program. Parses the command line, starts the one game (or the runtime demo) on the player's
// saves and runs it in a window or headless.
#include "Boot.h"
#include "CommandLine.h"
#include "EditorStart.h"
#include "Game.h"
#include "GameOptions.h"
#include "HeadlessGame.h"
#include "PlayerStore.h"
#include "NotificationsCommand.h"
#include "PrefsCommand.h"
#include "ScriptRecorder.h"

#include "engine/DataPaths.h"
#include "engine/DatabaseFile.h"
#include "engine/Log.h"
#include "engine/LogFile.h"
#include "frontend/FontAtlasCache.h"
#include "frontend/FrontEnd.h"
#include "sdk/HttpTextFetch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int runPrefs(const app::Options& options)
{
    return app::runPrefsCommand({ app::dataDirOverride(options), options.prefs, options.prefsSet, options.prefsDelete });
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
    window.overlay = options.developer;
    window.fontCacheDir = frontend::FontAtlasCache::defaultDir();
    return window;
}

app::HeadlessOptions headlessOptions(const app::Options& options, std::optional<app::PlayScript> script)
{
    app::HeadlessOptions headless;
    headless.frames = options.frames;
    headless.autoplay = options.autoplay;
    headless.level = options.level;
    headless.levels = options.levels;
    headless.soak = options.soak;
    headless.seed = options.seed;
    headless.screenshot = options.screenshot;
    headless.script = std::move(script);
    headless.gameData = gameDataDir();
    return headless;
}

// What a replay needs to start where the recording did.
std::string recordingHeader(const app::Options& options)
{
    std::string start = "--seed " + std::to_string(options.seed);
    if (!options.edit.empty())
        start += " --edit " + options.edit;
    if (options.level)
        start += " --level " + std::to_string(*options.level);
    if (options.clockOffset)
        start += " --clock-offset " + std::to_string(*options.clockOffset);
    if (options.developer)
        start += " --dev";
    return "coilix play script recorded from a game in a window started with " + start + "\n"
        + "replay it on a copy of the saves it started from:\n"
        + "  coilix --headless --data-dir COPY " + start + " --script FILE";
}

// The file keeps information and up (or --log-level); the terminal shows warnings and errors, and a headless
// run, which prints its own lines, only errors. --verbose opens both to debug.
void configureLog(const app::Options& options)
{
    if (options.verbose) {
        engine::Log::setLevel(engine::LogLevel::Debug);
        engine::Log::setMinimumLevel(engine::LogLevel::Debug);
        return;
    }
    if (options.logLevel)
        engine::Log::setLevel(*options.logLevel);
    engine::Log::setMinimumLevel(options.headless ? engine::LogLevel::Error : engine::LogLevel::Warning);
}

int runGame(const app::Options& options, bool headless)
{
    auto [script, failed] = app::readScriptOption(options);
    if (failed)
        return failed;
    app::GameSetup setup;
    if (!options.edit.empty()) {
        auto editing = app::openEditing(options.edit, gameDataDir(), app::dataDirOverride(options), headless);
        if (!editing) {
            std::fprintf(stderr, "coilix: --edit %s:\n%s\n", options.edit.c_str(), editing.error().c_str());
            return 1;
        }
        setup = app::gameSetup(options, nullptr, gameDataDir());
        app::makeEditorGame(setup, std::move(*editing));
    } else {
        auto opened = app::openPlayerStore({ app::dataDirOverride(options), options.fresh });
        if (!opened) {
            std::fprintf(stderr, "coilix: %s\n", opened.error().c_str());
            return 1;
        }
        if (opened->movedAsideTo)
            std::fprintf(stderr, "coilix: --fresh: the earlier saves were moved to %s (the newest %d such files stay there)\n",
                opened->movedAsideTo->string().c_str(), engine::kKeptSetAside);
        setup = app::gameSetup(options, opened->store, gameDataDir());
        setup.notifications = app::openNotifications(opened->file.parent_path(), *opened->store);
    }
    if (!headless && options.edit.empty()) {
        // Headless runs are scripts and tests: they never put notifications on someone's desktop.
        if (auto desktop = sdk::DesktopNotifier::connect("Coilix"))
            setup.desktopNotifier = std::move(*desktop);
        else
            engine::Log::info("Desktop notifications: {0}; notifications show in the game only", desktop.error());
    }
    app::Game game(std::move(setup));
    if (headless)
        return app::runHeadless(game, headlessOptions(options, std::move(script)), stdout, stderr);
    std::ofstream recording;
    std::shared_ptr<app::ScriptRecorder> recorder;
    if (!options.record.empty()) {
        recording.open(options.record, std::ios::trunc);
        if (!recording) {
            std::fprintf(stderr, "coilix: --record: cannot write %s: %s\n", options.record.c_str(), std::strerror(errno));
            return 1;
        }
        recorder = app::ScriptRecorder::attach(game.world(), recording, recordingHeader(options));
    }
    frontend::WindowOptions window = windowOptions(options);
    window.overlayNotes = [&game] {
        std::vector<std::string> lines = app::bootSteps(game.world());
        for (std::string& line : app::remoteValueLines(game.world()))
            lines.push_back(std::move(line));
        for (std::string& line : app::analyticsEventLines(game.world()))
            lines.push_back(std::move(line));
        for (std::string& line : app::collectorLines(game.world()))
            lines.push_back(std::move(line));
        for (std::string& line : app::adsLines(game.world()))
            lines.push_back(std::move(line));
        return lines;
    };
    int status = frontend::runWindowed(game.world(), window);
    if (recorder)
        recorder->finish();
    auto shut = game.shutdown();
    // The recording's file closes before the game goes; nothing may write to it after the quit.
    game.world().input().setObserver({});
    if (!shut) {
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
    if (options.remoteConfig.find("://") != std::string::npos) {
        if (auto allowed = sdk::checkFetchAddress(options.remoteConfig); !allowed) {
            std::fprintf(stderr, "coilix: --remote-config: %s\nTry 'coilix --help'.\n", allowed.error().c_str());
            return 2;
        }
    }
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
        return app::runNotificationsCommand(app::dataDirOverride(options), std::cout, std::cerr);
    configureLog(options);
    std::unique_ptr<engine::LogFile> logFile;
    // Without a place for the log the game still runs; its saves say for themselves why they cannot be kept.
    if (auto paths = engine::DataPaths::resolve(app::dataDirOverride(options)))
        logFile = std::make_unique<engine::LogFile>(paths->stateDir() / "coilix.log");
    else
        engine::Log::warning("No log file: {0}", paths.error());
    // A script has nobody at a window to watch it.
    bool window = !options.headless && options.script.empty()
        && (!options.screenshot.empty() || options.firstFrame || frontend::displayAvailable());
    if (!options.headless && !window)
        std::fprintf(stderr, "coilix: no display available; running headless (--headless)\n");
    return runGame(options, !window);
}
