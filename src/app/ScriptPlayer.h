// ScriptPlayer: runs a play script against the running game, line by line, at fixed 1/60 s frames.
//
// Names in `tap` are an object's name or path (the first active one in scene order), or NAME[k] for the
// k-th active object of that name.
// Commands are those of PlayScript.h. A line that fails stops the script with "script line N: COMMAND:
// what failed"; the caller then quits the game, which writes the saves out, and exits with status 3. A
// `quit` line, or the end of the script, ends it without error. Taps take the real pointer path: a `tap`
// finds the active object by name (or path), looks for the point a finger would press (HeadlessRunner::
// screenPointOf: the UI first, then the camera pick) and fails when something else is on top; a `tap-at` is a
// press and release at that point, whatever lies there. A `type` taps its text input the same way (which
// gives it the keyboard focus), then erases what it holds and types the text through the World's input, as
// keys would; it fails when the input did not take the text whole (its character limit, or characters it
// does not print). `tap-spawner` and `play-order` tap what a spawner shows through the same path, as
// play/PacedPlay.h describes; `play-order` then lets the last springs land and merge and prints how the
// level stands.
#pragma once

#include "LevelAutoplay.h"
#include "OffscreenShot.h"
#include "PlayScript.h"

#include "engine/Result.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessRunner;
}

namespace play {
class SpringAccounting;
}

namespace app {

class Game;

class ScriptPlayer {
public:
    ScriptPlayer(Game& game, engine::HeadlessRunner& runner, LevelAutoplayOptions autoplay, std::FILE* out);

    engine::Result<void> run(const PlayScript& script);
    // Where `audit` lines hand their reports: with an observer set, a line with faults does not fail (the
    // observer judges them); without one it fails naming them.
    using AuditObserver = std::function<void(const std::string& state, frontend::AuditReport report)>;
    void observeAudits(AuditObserver observer) { m_auditObserver = std::move(observer); }
    // A breach of this check fails the line that was running (the check prints its own report).
    void watch(std::shared_ptr<play::SpringAccounting> accounting) { m_accounting = std::move(accounting); }

    // The names `controls` prints: UI controls (buttons, sliders) a finger can reach now, then the world
    // objects that can be tapped (a spring for its parts), each name once, with a count where several
    // share it ("Spring (9)": tap Spring[1] to Spring[9], in scene order).
    static std::vector<std::string> tappableNames(engine::HeadlessRunner& runner);

private:
    // False when the script should stop (quit).
    engine::Result<bool> perform(const ScriptCommand& command);
    engine::Result<void> untilScene(const ScriptCommand& command);
    engine::Result<void> tap(const ScriptCommand& command);
    engine::Result<void> tapAt(const ScriptCommand& command);
    engine::Result<void> tapSpawner(const ScriptCommand& command);
    engine::Result<void> playOrder(const ScriptCommand& command);
    engine::Result<void> typeText(const ScriptCommand& command);
    engine::Result<void> moveClock(const ScriptCommand& command);
    engine::Result<void> autoplay();
    engine::Result<void> expect(const ScriptCommand& command);
    engine::Result<void> expectText(const ScriptCommand& command);
    engine::Result<void> audit(const ScriptCommand& command);
    void settleUi();
    void printControls();

    Game& m_game;
    engine::HeadlessRunner& m_runner;
    LevelAutoplayOptions m_autoplay;
    std::FILE* m_out;
    OffscreenShot m_shots;
    AuditObserver m_auditObserver;
    std::shared_ptr<play::SpringAccounting> m_accounting;
};

}
