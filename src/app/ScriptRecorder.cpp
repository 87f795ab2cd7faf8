/*
 * Turns live input notes and scene loads into script lines that take the same number of frames
 * when replayed. A cursor holds the game time at which the replay will stand after the last line;
 * each new line is preceded by a wait for the frames between the cursor and its event, less the
 * frames the command itself uses up, and then the cursor moves on. Typing and scene loads are held
 * back, typing until another event or the end and a load until its frame is done. finish() has to
 * be called last, as it writes out held typing, the final wait and the quit.
 */
#include "ScriptRecorder.h"

#include "CanvasPoint.h"

#include "engine/World.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

std::shared_ptr<ScriptRecorder> ScriptRecorder::attach(engine::World& world, std::ostream& out, const std::string& header)
{
    std::istringstream lines(header);
    for (std::string text; std::getline(lines, text);)
        out << "# " << text << '\n';
    out.flush();
    auto recorder = std::make_shared<ScriptRecorder>(world, out);
    // Both callbacks capture the shared pointer by value, so the recorder stays alive even if the
    // caller drops the one returned.
    world.input().setObserver([recorder](const engine::InputNote& note) { recorder->note(note); });
    // Scene listeners stay for the World's life; the recorder they hold lives as long.
    world.scenes().addLoadedListener([recorder](const std::string& scene) { recorder->sceneLoaded(scene); });
    return recorder;
}

ScriptRecorder::ScriptRecorder(engine::World& world, std::ostream& out)
    : m_world(world)
    , m_out(out)
    , m_cursor(world.time().time())
{
}

long ScriptRecorder::framesSinceCursor(double time) const
{
    // Rounded, because summed frame times drift: from 2.0 to 2.5 s is 30 frames. The result can be
    // negative just after a tap, whose cursor lies one frame ahead; waitFrames then writes
    // nothing.
    return std::lround((time - m_cursor) / kReplayFrame);
}

void ScriptRecorder::line(const std::string& text)
{
    m_out << text << '\n';
    m_out.flush();
}

void ScriptRecorder::waitFrames(long frames)
{
    if (frames <= 0)
        return;
    char text[48];
    // Milliseconds are fine enough: one frame is written as 0.017, which is 1.02 frames and rounds
    // back to 1. The cursor is not moved here; callers do that once their own line is written.
    std::snprintf(text, sizeof text, "wait %.3f", static_cast<double>(frames) * kReplayFrame);
    line(text);
}

// A word of a script line: quoted, with its quotes and backslashes escaped, when it needs it.
static std::string scriptWord(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\"\\#") == std::string::npos)
        return word;
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

void ScriptRecorder::flushTyping()
{
    if (!m_typing)
        return;
    // The replay's type presses the input, releases it a frame later and types in the frame after.
    waitFrames(framesSinceCursor(m_typing->time) - 3);
    line("type " + scriptWord(m_typing->target) + " " + scriptWord(m_typing->text));
    // Set to the time of the last key, not to now, so the pause between typing and the next event
    // goes into the next wait.
    m_cursor = m_typing->time;
    m_typing.reset();
}

void ScriptRecorder::note(const engine::InputNote& note)
{
    const double now = m_world.time().time();
    if (note.kind == engine::InputNoteKind::Typed) {
        if (m_typing && m_typing->target != note.target)
            flushTyping();
        // Overwrites the earlier note for the same input, so only the latest text and its time are
        // written.
        m_typing = Typing { note.target, note.text, now };
        return;
    }
    // A finished frame must not flush, or each key would become a line of its own; a pointer
    // release writes nothing, so it has no need to.
    if (note.kind != engine::InputNoteKind::FrameDone && note.kind != engine::InputNoteKind::PointerUp)
        flushTyping();
    switch (note.kind) {
    case engine::InputNoteKind::PointerDown: {
        // The replay's tap presses in the frame after its wait and releases in the next.
        waitFrames(framesSinceCursor(now) - 1);
        const glm::vec2 canvas = canvasFromScreen(note.position, m_world.screenSize());
        char text[64];
        std::snprintf(text, sizeof text, "tap-at %.2f %.2f", static_cast<double>(canvas.x), static_cast<double>(canvas.y));
        line(text);
        m_cursor = now + kReplayFrame;
        break;
    }
    case engine::InputNoteKind::Back:
        waitFrames(framesSinceCursor(now) - 1);
        line("back");
        m_cursor = now;
        break;
    case engine::InputNoteKind::Key:
        waitFrames(framesSinceCursor(now) - 1);
        line("key " + note.text);
        m_cursor = now;
        break;
    case engine::InputNoteKind::FocusLost:
    case engine::InputNoteKind::Paused:
        if (m_away)
            break;
        m_away = true;
        // The whole distance is waited, with no frame taken off, because the replay's pause and
        // resume step none.
        waitFrames(framesSinceCursor(now));
        line("pause");
        m_cursor = now;
        break;
    case engine::InputNoteKind::FocusGained:
    case engine::InputNoteKind::Resumed:
        if (!m_away)
            break;
        m_away = false;
        waitFrames(framesSinceCursor(now));
        line("resume");
        m_cursor = now;
        break;
    case engine::InputNoteKind::FrameDone:
        // A load is marked once its frame is over: that is when a replay's until-scene sees it.
        if (!m_loadedScene.empty()) {
            // No wait goes before it: until-scene itself spans the load, and the cursor restarts
            // at this frame.
            line("until-scene " + m_loadedScene);
            m_cursor = now;
            m_loadedScene.clear();
        }
        break;
    case engine::InputNoteKind::PointerUp:
    case engine::InputNoteKind::Typed:
        break;
    }
}

void ScriptRecorder::finish()
{
    // Comes first because it moves the cursor from which the last wait is counted.
    flushTyping();
    waitFrames(framesSinceCursor(m_world.time().time()));
    line("quit");
}

void ScriptRecorder::sceneLoaded(const std::string& scene)
{
    m_loadedScene = scene;
}

}
