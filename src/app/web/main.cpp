// coilix in a web page: the same game as the desktop's, started by the page with the arguments it was given
// (the developer hook window.coilixLaunch; see the page's script), on the page's own saves, in the page's
// canvas. `--prefs` prints the stored values as the desktop's --prefs does (the page's ?prefs view). With
// `--script FILE` the play script runs before the first frame, at fixed 1/60 s frames, exactly as headless
// on the desktop, and the page plays on from where it ended. The page reaches the running game through the
// functions below (the page's developer calls: coilix.prefs(), coilix.play(), coilix.state()).
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameOptions.h"
#include "app/NotificationsCommand.h"
#include "app/PlayScript.h"
#include "app/PlayerStore.h"
#include "app/PrefsCommand.h"
#include "app/ScriptPlayer.h"

#include "frontend/web/BrowserFrontEnd.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Where the page's file packager puts the game's data.
constexpr const char* kGameData = "/coilix/data";

struct Page {
    app::Options options;
    std::unique_ptr<app::Game> game;
    std::unique_ptr<frontend::BrowserFrontEnd> frontEnd;
    nlohmann::json launchScript; // the result of --script, when one ran
    bool ended { false };
};

Page& page()
{
    static Page instance;
    return instance;
}

// What a play script printed and how it ended, for the page.
nlohmann::json runScript(const app::PlayScript& script)
{
    Page& p = page();
    p.frontEnd->takeCanvasSize();
    const char* outputFile = "/tmp/coilix-script-output.txt";
    std::FILE* out = std::fopen(outputFile, "w");
    engine::HeadlessRunner runner(p.game->world());
    app::LevelAutoplayOptions autoplay;
    autoplay.gameData = kGameData;
    autoplay.notes = out;
    app::ScriptPlayer player(*p.game, runner, autoplay, out);
    auto played = player.run(script);
    std::fclose(out);
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json result { { "ok", played.ok() }, { "output", text.str() }, { "scene", p.game->world().activeScene() } };
    if (!played)
        result["error"] = played.error();
    std::printf("%s", text.str().c_str());
    if (!played)
        std::fprintf(stderr, "%s\n", played.error().c_str());
    return result;
}

// Shown by the page in place of the game once it has quit.
EM_JS(void, coilix_show_ended, (), {
    const notice = document.getElementById("notice");
    if (notice) {
        notice.textContent = "Coilix has closed. Reload the page to play again.";
        notice.hidden = false;
    }
});

void onQuit()
{
    Page& p = page();
    p.ended = true;
    if (auto shut = p.game->shutdown(); !shut)
        engine::Log::error(shut.error());
    coilix_show_ended();
}

int startGame(const app::Options& options)
{
    Page& p = page();
    auto [script, failed] = app::readScriptOption(options);
    if (failed)
        return failed;
    auto opened = app::openPlayerStore({ app::dataDirOverride(options), false });
    if (!opened) {
        std::fprintf(stderr, "coilix: %s\n", opened.error().c_str());
        return 1;
    }
    app::GameSetup setup = app::gameSetup(options, opened->store, kGameData);
    setup.notifications = app::openNotifications(opened->file.parent_path(), *opened->store);
    p.game = std::make_unique<app::Game>(std::move(setup));
    auto frontEnd = frontend::BrowserFrontEnd::open(p.game->world());
    if (!frontEnd) {
        std::fprintf(stderr, "coilix: %s\n", frontEnd.error().c_str());
        return 1;
    }
    p.frontEnd = std::move(frontEnd).value();
    if (script)
        p.launchScript = runScript(*script);
    p.frontEnd->start(onQuit);
    return 0;
}

const char* keep(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}

extern "C" {

EMSCRIPTEN_KEEPALIVE void coilix_back_key()
{
    if (frontend::BrowserFrontEnd* frontEnd = frontend::pageFrontEnd())
        frontEnd->pushBackKey();
}

// The page is going away (closed, reloaded, navigated from): the game quits as closing the window does, the
// components' quit and then the write-out. A page the browser kept to show again starts anew when it is shown
// (the page's script reloads it), as an application does after it has quit.
EMSCRIPTEN_KEEPALIVE void coilix_page_hidden()
{
    Page& p = page();
    if (!p.game || p.ended)
        return;
    p.ended = true;
    p.frontEnd->stop();
    if (auto shut = p.game->shutdown(); !shut)
        engine::Log::error(shut.error());
}

// The stored values as --prefs prints them: read from the page's storage, not from the game's memory.
EMSCRIPTEN_KEEPALIVE const char* coilix_prefs_text()
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = app::runPrefsCommand({ app::dataDirOverride(page().options), true, {}, {} }, out, err);
    return keep(status == 0 ? out.str() : "error: " + err.str());
}

// Runs a play script on the running game now; its result as JSON: ok, output, error, scene.
EMSCRIPTEN_KEEPALIVE const char* coilix_play(const char* text)
{
    Page& p = page();
    if (!p.game || p.ended)
        return keep(nlohmann::json { { "ok", false }, { "error", "the game is not running" } }.dump());
    auto script = app::parsePlayScript(text);
    if (!script)
        return keep(nlohmann::json { { "ok", false }, { "error", script.error() } }.dump());
    return keep(runScript(*script).dump());
}

// What the page is judged by, and where the game is: JSON.
EMSCRIPTEN_KEEPALIVE const char* coilix_state()
{
    Page& p = page();
    nlohmann::json state;
    state["running"] = p.game && !p.ended;
    if (p.game)
        state["scene"] = p.game->world().activeScene();
    if (const frontend::BrowserFrontEnd* frontEnd = p.frontEnd.get()) {
        const frontend::FrameFigures& f = frontEnd->figures();
        state["firstTappableMs"] = f.firstTappableMs;
        state["firstTappableFrame"] = f.firstTappableFrame;
        state["frames"] = f.frames;
        state["sampledFrames"] = f.sampled;
        state["meanFrameIntervalMs"] = f.meanIntervalMs;
        state["worstFrameIntervalMs"] = f.worstIntervalMs;
        state["meanFrameWorkMs"] = f.meanWorkMs;
        state["worstFrameWorkMs"] = f.worstWorkMs;
    }
    if (!p.launchScript.is_null())
        state["launchScript"] = p.launchScript;
    return keep(state.dump());
}

EMSCRIPTEN_KEEPALIVE void coilix_reset_frame_times()
{
    if (frontend::BrowserFrontEnd* frontEnd = frontend::pageFrontEnd())
        frontEnd->resetFrameTimes();
}

}

int main(int argc, char** argv)
{
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "coilix: %s\n", parsed.error().c_str());
        return 2;
    }
    page().options = *parsed;
    const app::Options& options = page().options;
    // The browser's console is the log: information and up, unless asked for more.
    engine::Log::setMinimumLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
    if (options.verbose)
        engine::Log::setLevel(engine::LogLevel::Debug);
    if (options.prefs)
        return app::runPrefsCommand({ app::dataDirOverride(options), true, {}, {} });
    return startGame(options);
}
