// EditorSession: the level being edited, and everything about its editing that outlives the editor scene.
// The scene is left for a play-test and built again on the way back; it finds the session where it was.
//
// The session holds the steps of the edit (EditHistory), the tool in hand, the selected spawner, the colour
// in hand, the verdict and the measure of the current version (answered on a worker, VerdictWorker), the
// message line, and the files (EditorFiles): after every change the draft is written out, so a crash or a
// quit loses nothing; `save` writes the level's own file only when the current version is proven, with its
// certificate, and otherwise keeps the draft and says why it is not a shipped level. A save asked for while
// the verdict is still being worked out completes when the verdict comes.
//
// Every action is a method with a plain name, which the editor's buttons and shortcuts call alike; one that
// cannot be done leaves the level as it was and says why on the message line. A play-test stores the
// layout in the game's level library under its number, writes a player at that level into the store and
// loads the gameplay scene; while it runs, every scene the level would lead to (the next level, the menu)
// leads back to the editor instead (the scene manager's route), and so does the back key.
//
// A service of the editor's World (world.instances()), made by installEditor (EditorScene.h), which names the
// editor's scene.
#pragma once

#include "EditHistory.h"
#include "EditorFiles.h"
#include "LayoutEdits.h"
#include "LevelJudge.h"
#include "VerdictWorker.h"

#include "engine/Result.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {
class LevelLibrary;
}

namespace engine {
class World;
}

namespace editor {

enum class Tool { Select, Spawner, Bridge, Aim, Move, Erase };
inline constexpr Tool kTools[] = { Tool::Select, Tool::Spawner, Tool::Bridge, Tool::Aim, Tool::Move, Tool::Erase };

// "Select", "Spawner", ... as the tool bar names them.
const char* toolName(Tool tool);

enum class Playing { No, Play, Replay };

struct SessionOptions {
    OpenedLevel opened;
    // Headless runs: every verdict is waited for before the next frame looks for it, so a play script sees
    // each one in the frame after its change, the same on every machine.
    bool settleVerdicts { false };
};

class EditorSession {
public:
    EditorSession(SessionOptions options, std::shared_ptr<content::LevelLibrary> levels);

    const content::LevelLayout& layout() const { return m_history.current(); }
    std::uint64_t version() const { return m_history.version(); }
    const EditHistory& history() const { return m_history; }
    int level() const { return layout().level; }
    const std::filesystem::path& levelFile() const { return m_levelFile; }
    const std::filesystem::path& draftFile() const { return m_draftFile; }

    // What is in hand.
    Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    // The selected spawner (0-based), or -1.
    int selected() const { return m_selected; }
    void select(int spawner);
    // Tab: the next spawner (or the one before, step -1).
    void cycleSelection(int step);
    ColorOption brush() const { return m_brush; }
    void setBrush(ColorOption colour);
    bool helpShown() const { return m_help; }
    void showHelp(bool shown) { m_help = shown; }

    // The board, at points on its plane: what the tool in hand does there, and a press on a spring dragged
    // to another point (it moves there).
    void tapBoard(glm::vec3 point);
    void dragBoard(glm::vec3 from, glm::vec3 to);
    // Moves the selected spring (or only its rest point) by a step.
    void nudge(glm::vec3 by, bool restPointOnly);
    void eraseSelected();
    // The selected spawner's springs, numbered in the order they come out.
    void paintSpring(int spring);
    void addSpring();
    void removeSpring();
    void toggleLock(int slot);
    // Typed values: applied as soon as they read as a value in range; the keystrokes of one value are one step.
    void typeCountdown(std::string_view text);
    void typeSceneCountdown(std::string_view text);
    void typeCoordinate(SpringEnd end, int axis, std::string_view text);
    void typeTip(std::string_view text);
    // The typed value is done (enter, or the input lost the keyboard).
    void finishTyping();
    void undo();
    void redo();

    // The verdict of the current version, or null while it is worked out.
    const Judgement* verdict() const;
    // The newest verdict of any version (shown, marked as old, while the current one is worked out).
    const Judgement* lastVerdict() const { return m_judged ? &m_judged->judgement : nullptr; }
    // The version the newest verdict answers (0: none yet).
    std::uint64_t judgedVersion() const { return m_judged ? m_judged->version : 0; }
    bool checking() const { return verdict() == nullptr; }
    void measure();
    // The measure of the current version, or null.
    const Measurement* measurement() const;
    bool measuring() const { return m_measureAsked == version() && !measurement(); }

    void save();
    bool saveWaiting() const { return m_saveWaiting; }
    // The level's file holds what is on the board: this version was saved as a proven level.
    bool saved() const { return m_savedVersion == version(); }

    engine::Result<void> play(engine::World& world);
    // Plays the winning order at a player's pace in the gameplay scene.
    engine::Result<void> replay(engine::World& world);
    Playing playing() const { return m_playing; }
    const std::vector<int>& replayOrder() const { return m_replayOrder; }
    // How the play-test went so far ("won after 41 s"), for the message line on the way back.
    void notePlayOutcome(std::string outcome, bool bad = false);
    // Ends a play-test: back to the editor.
    void endPlay(engine::World& world);
    // The scene a load asked for leads to, while a play-test runs.
    std::string route(std::string_view asked) const;
    // Told by the scene manager after each load.
    void sceneLoaded(const std::string& scene);

    const std::string& message() const { return m_message; }
    bool messageIsWarning() const { return m_warning; }
    void say(std::string message, bool warning = false);

    // Once a frame, from the editor scene: the worker's answers, a save that waited for its verdict.
    void poll();
    // Waits until the worker has answered everything asked of it (what poll does first in headless runs).
    void settle() { m_worker->settle(); }

private:
    void change(Edit edit, std::string label, std::string gather = {});
    // Undo (backwards) or redo.
    void travel(bool forwards);
    void afterChange();
    void writeDraft();
    void completeSave();
    void clampSelection();
    engine::Result<void> startPlay(engine::World& world, Playing how);

    EditHistory m_history;
    levels::LevelExtras m_extras;
    std::filesystem::path m_levelFile;
    std::filesystem::path m_draftFile;
    std::shared_ptr<content::LevelLibrary> m_levels;
    bool m_settle { false };
    std::uint64_t m_savedVersion { 0 };

    Tool m_tool { Tool::Select };
    int m_selected { -1 };
    ColorOption m_brush { ColorOption::Red };
    bool m_help { false };
    std::string m_message;
    bool m_warning { false };
    std::string m_lastDraftProblem;

    std::optional<JudgeDone> m_judged;
    std::optional<MeasureDone> m_measured;
    std::uint64_t m_measureAsked { 0 };
    bool m_saveWaiting { false };

    Playing m_playing { Playing::No };
    std::vector<int> m_replayOrder;
    std::string m_playOutcome;
    bool m_playWentBadly { false };

    // Last, so that it stops (and joins its thread) before the rest goes.
    std::unique_ptr<VerdictWorker> m_worker;
};

}
