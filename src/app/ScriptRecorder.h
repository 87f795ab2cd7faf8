// ScriptRecorder: writes a game as it is played as a play script that replays it (--record).
//
// It listens to the World's input notes and scene loads and writes, with the waits between them in game
// time: `tap-at X Y` for each press (in reference-canvas points; the release comes a frame later in the
// replay, so how long a finger stayed down and where it moved are not kept), `type NAME "TEXT"` for what a
// text input holds after a run of keys (written when something else happens, so one line per edit, not per
// key; the replay's type taps the input again, which changes nothing), `back`, `pause` when the game
// loses focus or goes to the background and `resume` when it is back, and `until-scene NAME` when a scene
// has loaded, so a replay waits for a load however long it took while recording. Waits count from the last
// written line, as the replay's frames run, and are written to the millisecond; the replay steps the
// nearest whole 1/60 s frames. The script ends with the wait until the window closed and `quit`. Each line is flushed as it is written, so a game that crashes keeps its
// script.
//
// A replay reaches the same state when it starts from the same saves (a copy taken before the recording),
// the same seed and start level, and, for timers that read the wall clock, the same clock.
#pragma once

#include "engine/Input.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class World;
}

namespace app {

class ScriptRecorder {
public:
    // Starts writing to `out` (which must outlive the World) with `header` as comment lines.
    static std::shared_ptr<ScriptRecorder> attach(engine::World& world, std::ostream& out, const std::string& header);

    ScriptRecorder(engine::World& world, std::ostream& out);
    void note(const engine::InputNote& note);
    void sceneLoaded(const std::string& scene);
    // The window closes: the game's last stretch and the quit.
    void finish();

private:
    static constexpr double kReplayFrame = 1.0 / 60.0;

    // Writes the wait that brings the replay from the last line to `frames` frames later.
    void waitFrames(long frames);
    long framesSinceCursor(double time) const;
    void line(const std::string& text);
    // The typing noted since the last line, as one `type` line.
    void flushTyping();

    engine::World& m_world;
    std::ostream& m_out;
    double m_cursor { 0 };
    std::string m_loadedScene;
    bool m_away { false };
    struct Typing {
        std::string target;
        std::string text;
        double time { 0 };
    };
    std::optional<Typing> m_typing;
};

}
