/*
 * Holds the state of one editing session and turns taps, drags, keys and typed values into edits
 * of a level's layout. An edit goes through change, which records it in the history; then, as
 * after an undo or redo, the selection is checked, the layout is sent to a worker to be judged and
 * the draft is written. The worker's answers come in only through poll, which has to be called
 * again and again, and each carries the version it was made for, so that an answer about an older
 * layout is not taken for the current one. A save waits for such a verdict, while a play-test puts
 * the layout in the shared library and loads the gameplay scene.
 */
#include "EditorSession.h"

#include "EditorScene.h"

#include "content/GameScenes.h"
#include "content/LevelTemplates.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <thread>

namespace editor {

namespace {

// A measure plays its players in a few Worlds at once, leaving a core to the editor and its verdicts.
int measureThreads()
{
    // The library may report 0 cores when it cannot tell, which the lower bound turns into one
    // thread. Eight cores give 7, cut to 4; three cores give 2.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

// Spawners are counted from 0 in the layout and from 1 in what the designer reads: index 2 is
// "spawner 3".
std::string spawnerName(int spawner)
{
    return "spawner " + std::to_string(spawner + 1);
}

// A number as typed ("60", "-3.4", "2.5"); nothing for anything else.
std::optional<float> typedNumber(std::string_view text)
{
    float value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading spaces or plus sign and ignores the locale, so the decimal mark
    // is always a point. It stops at the first character that does not fit: "2.5x" reads 2.5 but
    // stops before the end, and is refused for that. It also accepts "inf" and "nan", hence the
    // test for a finite value.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc {} || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The loader's whole-level check, which the game applies before it plays a file.
engine::Result<void> playable(const content::LevelLayout& layout)
{
    // Writes the layout out and parses it again, so the check sees what the loader would see in a
    // file. Only the first error is passed on, with the name of its field in front when it has
    // one.
    const content::LevelLoadResult whole = content::parseLevelLayout(content::writeLevelLayout(layout), "the level", layout.level);
    if (whole.ok())
        return {};
    const content::LevelLoadError& first = whole.errors.front();
    return engine::Error { (first.field.empty() ? std::string() : first.field + ": ") + first.message };
}

}

// The name serves both the tool's button and the session's messages. The "?" is reached only by a
// value that is none of the listed tools.
const char* toolName(Tool tool)
{
    switch (tool) {
    case Tool::Select:
        return "Select";
    case Tool::Spawner:
        return "Spawner";
    case Tool::Bridge:
        return "Bridge";
    case Tool::Aim:
        return "Aim";
    case Tool::Move:
        return "Move";
    case Tool::Erase:
        return "Erase";
    }
    return "?";
}

// The opened layout becomes the first state of the history. The saved version starts as the
// current one only if a level's own file was opened; a draft starts at 0 instead, as its content
// has not been saved to the level's file.
EditorSession::EditorSession(SessionOptions options, std::shared_ptr<content::LevelLibrary> levels)
    : m_history(options.opened.layout)
    , m_extras(options.opened.extras)
    , m_levelFile(options.opened.levelFile)
    , m_draftFile(options.opened.draftFile)
    , m_levels(std::move(levels))
    , m_settle(options.settleVerdicts)
    , m_savedVersion(options.opened.isLevelFile ? m_history.version() : 0)
    , m_worker(std::make_unique<VerdictWorker>(measureThreads()))
{
    // A generator's seed rebuilds the file it came from, not what the designer makes of it.
    m_extras.seed.reset();
    // The same holds for the certificate in the opened file: the session uses the one that comes
    // with a fresh verdict, both for the saved text and for a replay.
    m_extras.certificate.clear();
    m_extras.hasCertificate = false;
    say(options.opened.note, options.opened.warning);
    // Judged at once, so that a level can be saved or replayed as it was opened, without an edit
    // first.
    m_worker->judge(version(), layout(), m_extras);
}

// The tool is taken even when nothing is selected; the message is only a hint, and tapBoard asks
// again at the tap.
void EditorSession::setTool(Tool tool)
{
    m_tool = tool;
    if ((tool == Tool::Aim || tool == Tool::Move) && m_selected < 0)
        say(std::string(toolName(tool)) + ": select a spring first (Select, V, or Tab)");
}

// Any index outside the layout becomes -1, the one value for no selection. Tapping an empty place
// with Select thus drops the selection.
void EditorSession::select(int spawner)
{
    m_selected = spawner >= 0 && static_cast<std::size_t>(spawner) < layout().spawners.size() ? spawner : -1;
}

void EditorSession::cycleSelection(int step)
{
    const int count = static_cast<int>(layout().spawners.size());
    if (count == 0)
        return;
    // With nothing selected, a step forwards starts at the first spawner and one backwards at the
    // last. Otherwise it goes round: in C++ the remainder of a negative number is negative, so the
    // count is added before a second remainder. With 3 spawners, going back from 0 gives -1, then
    // 2.
    m_selected = m_selected < 0 ? (step > 0 ? 0 : count - 1) : ((m_selected + step) % count + count) % count;
}

void EditorSession::setBrush(ColorOption colour)
{
    m_brush = colour;
}

// Does what the current tool does at a point of the board. Aim and Move work on the selected
// spawner and snap the point to the field first; Select and Erase look for the spawner near the
// point.
void EditorSession::tapBoard(glm::vec3 point)
{
    switch (m_tool) {
    case Tool::Select:
        select(spawnerNear(layout(), point));
        return;
    case Tool::Spawner:
    case Tool::Bridge: {
        const bool bridge = m_tool == Tool::Bridge;
        // The count before the edit is also the index the new spawner gets, as it is added at the
        // end.
        const int made = static_cast<int>(layout().spawners.size());
        change(placeSpawner(layout(), point, bridge ? SpawnerKind::Bridge : SpawnerKind::Short, m_brush),
            fmt::format("Place {} {}", bridge ? "bridge" : "spawner", made + 1));
        // change returns nothing, so whether the spawner was placed is read from the count. A
        // refused placement leaves the selection where it was.
        if (static_cast<int>(layout().spawners.size()) > made)
            m_selected = made;
        return;
    }
    case Tool::Aim:
        if (m_selected < 0) {
            say("Aim: select a spring first (Select, V, or Tab)");
            return;
        }
        change(moveEnd(layout(), m_selected, SpringEnd::Rest, snapToField(point)), "Aim " + spawnerName(m_selected));
        return;
    case Tool::Move:
        if (m_selected < 0) {
            say("Move: select a spring first (Select, V, or Tab)");
            return;
        }
        change(moveSpawner(layout(), m_selected, snapToField(point)), "Move " + spawnerName(m_selected));
        return;
    case Tool::Erase: {
        const int hit = spawnerNear(layout(), point);
        if (hit < 0) {
            say("Erase: no spring there");
            return;
        }
        change(removeSpawner(layout(), hit), "Erase " + spawnerName(hit));
        if (m_selected == hit)
            m_selected = -1;
        else if (m_selected > hit)
            --m_selected;
        return;
    }
    }
}

// Drags a spring with Select or Move, but only if the drag begins on one. In all other cases the
// drag counts as a tap at the place where it ends, so a finger that slips while placing a spawner
// still places it.
void EditorSession::dragBoard(glm::vec3 from, glm::vec3 to)
{
    const int hit = spawnerNear(layout(), from);
    if (hit < 0 || (m_tool != Tool::Select && m_tool != Tool::Move)) {
        tapBoard(to);
        return;
    }
    const content::SpawnerLayout& spawner = layout().spawners[static_cast<std::size_t>(hit)];
    // The grip stays where the finger took the spring.
    const glm::vec3 target = snapToField(spawner.position + (to - from));
    m_selected = hit;
    change(moveSpawner(layout(), hit, target), "Move " + spawnerName(hit));
}

// Moves the selected spawner, or only its rest point, by a small step that is not snapped to the
// field here. The key given to the history differs by spawner and by end, so nudges of one never
// share a key with those of another.
void EditorSession::nudge(glm::vec3 by, bool restPointOnly)
{
    if (m_selected < 0) {
        say("Select a spring first (Select, V, or Tab) to move it with the arrow keys");
        return;
    }
    const content::SpawnerLayout& spawner = layout().spawners[static_cast<std::size_t>(m_selected)];
    if (restPointOnly)
        change(moveEnd(layout(), m_selected, SpringEnd::Rest, spawner.restPoint + by), "Aim " + spawnerName(m_selected),
            "nudge-rest-" + std::to_string(m_selected));
    else
        change(moveSpawner(layout(), m_selected, spawner.position + by), "Move " + spawnerName(m_selected),
            "nudge-" + std::to_string(m_selected));
}

void EditorSession::eraseSelected()
{
    if (m_selected < 0) {
        say("Select a spring to erase it, or tap it with the Erase tool (X)");
        return;
    }
    // The index is kept aside because both the edit and its label need it. The selection goes
    // first: left as it was, the number would point at the spawner that moves up into the gap.
    const int erased = m_selected;
    m_selected = -1;
    change(removeSpawner(layout(), erased), "Erase " + spawnerName(erased));
}

void EditorSession::paintSpring(int spring)
{
    if (m_selected < 0)
        return;
    // The editor:: is needed: inside the class the plain name finds the member function, not the
    // free one that makes the edit. The same goes for the calls below that share a name with their
    // method.
    change(editor::paintSpring(layout(), m_selected, spring, m_brush),
        fmt::format("Paint spring {} of {} {}", spring + 1, spawnerName(m_selected), colorName(m_brush)));
}

void EditorSession::addSpring()
{
    if (m_selected < 0) {
        say("Select a spring first to give its spawner more springs");
        return;
    }
    change(editor::addSpring(layout(), m_selected, m_brush), fmt::format("Add a {} spring to {}", colorName(m_brush), spawnerName(m_selected)));
}

void EditorSession::removeSpring()
{
    if (m_selected < 0) {
        say("Select a spring first to take springs from its spawner");
        return;
    }
    change(editor::removeSpring(layout(), m_selected), "Take the last spring from " + spawnerName(m_selected));
}

void EditorSession::toggleLock(int slot)
{
    // Read before the edit, since the label says what the press does: a slot already in the list
    // gives "Unlock".
    const bool locked = std::find(layout().locks.begin(), layout().locks.end(), slot) != layout().locks.end();
    change(editor::toggleLock(layout(), slot), fmt::format("{} slot {}", locked ? "Unlock" : "Lock", slot));
}

void EditorSession::typeCountdown(std::string_view text)
{
    // An emptied field is a step on the way to a new number, not a mistake, so the old countdown
    // stands and nothing is said.
    if (text.empty())
        return;
    // Each keystroke that leaves a number is an edit: typing "60" sets 6 and then 60. Both carry
    // the key "countdown", by which the history can gather them.
    if (auto seconds = typedNumber(text))
        change(editor::setCountdown(layout(), *seconds), "Set the countdown", "countdown");
    else
        say("The countdown is a number of seconds, not \"" + std::string(text) + "\"", true);
}

void EditorSession::typeSceneCountdown(std::string_view text)
{
    if (text.empty())
        return;
    if (auto seconds = typedNumber(text))
        change(editor::setSceneCountdown(layout(), *seconds), "Set the scene's countdown", "scene-countdown");
    else
        say("The scene's countdown is a number of seconds (0: none), not \"" + std::string(text) + "\"", true);
}

void EditorSession::typeCoordinate(SpringEnd end, int axis, std::string_view text)
{
    // A lone minus sign is the start of a negative number, and also what the empty input shows, so
    // it passes without a warning.
    if (m_selected < 0 || text.empty() || text == "-")
        return;
    const auto value = typedNumber(text);
    if (!value) {
        say("A coordinate is a number, not \"" + std::string(text) + "\"", true);
        return;
    }
    const content::SpawnerLayout& spawner = layout().spawners[static_cast<std::size_t>(m_selected)];
    // A copy of the point with one coordinate replaced; the other two, height among them, stay as
    // they are. The value is not put through snapToField, as a tap would be.
    glm::vec3 point = end == SpringEnd::Spawner ? spawner.position : spawner.restPoint;
    point[axis] = *value;
    const char* what = end == SpringEnd::Spawner ? "Place" : "Aim";
    // The key names the spawner, the end and the axis, such as "typed-2-rest-0", so typing in one
    // input is kept apart from typing in the next.
    change(moveEnd(layout(), m_selected, end, point, true), std::string(what) + " " + spawnerName(m_selected),
        fmt::format("typed-{}-{}-{}", m_selected, end == SpringEnd::Spawner ? "spawner" : "rest", axis));
}

// Empty text is an edit here, unlike in the number inputs: it takes the tip away.
void EditorSession::typeTip(std::string_view text)
{
    change(setTip(layout(), text), text.empty() ? "Take the tip away" : "Write the tip", "tip");
}

// Closes the run of gathered edits, so that what is typed later under the same key does not join
// it.
void EditorSession::finishTyping()
{
    m_history.seal();
}

void EditorSession::undo()
{
    travel(false);
}

void EditorSession::redo()
{
    travel(true);
}

void EditorSession::travel(bool forwards)
{
    // Read before the step is taken, because afterwards the history's labels belong to the
    // neighbouring steps.
    const std::string label = forwards ? m_history.redoLabel() : m_history.undoLabel();
    if (!(forwards ? m_history.redo() : m_history.undo())) {
        say(forwards ? "Nothing to redo" : "Nothing to undo");
        return;
    }
    say((forwards ? "Redid: " : "Undid: ") + label);
    // Comes after the message, so that a warning about the draft can replace it. An undone or
    // redone layout is judged and written to the draft like an edited one.
    afterChange();
}

// Null while the worker has not yet answered for the current version, so callers have to test it.
// The pointer leads into m_judged and must not be kept past the next poll, which may replace it.
const Judgement* EditorSession::verdict() const
{
    return m_judged && m_judged->version == version() ? &m_judged->judgement : nullptr;
}

void EditorSession::measure()
{
    if (layout().spawners.empty()) {
        say("Nothing to measure yet: place a spawner first");
        return;
    }
    m_measureAsked = version();
    m_worker->measure(version(), layout());
    say("Measuring: the simulated players try the level");
}

// Null in three cases: nothing has been measured, the layout has changed since, or the measure
// failed.
const Measurement* EditorSession::measurement() const
{
    if (!m_measured || m_measured->version != version() || !m_measured->measurement)
        return nullptr;
    return &*m_measured->measurement;
}

void EditorSession::save()
{
    // The request stays until a verdict on the current version is in. An edit made meanwhile does
    // not cancel it: the save then waits for the verdict on the newer layout and writes that one.
    m_saveWaiting = true;
    if (verdict())
        completeSave();
    else
        say("Saving once the verdict is in");
}

// Needs a current verdict, which both callers check just before.
void EditorSession::completeSave()
{
    // Cleared before anything can return, or poll would try the same save again each time.
    m_saveWaiting = false;
    const Judgement& judged = *verdict();
    // The draft comes first, so the work is on disk even if the level is not proven or its file
    // cannot be written.
    writeDraft();
    if (judged.standing != Standing::Solvable) {
        const std::string why = judged.reason.empty() ? standingName(judged.standing) : judged.reason;
        say(fmt::format("Level {} is not proven ({}): it is kept as a draft in {}; {} is unchanged", level(), why, m_draftFile.string(),
                m_levelFile.string()),
            true);
        engine::Log::warning("Level editor: level {0} saved as a draft only: {1}", level(), why);
        return;
    }
    // Writes the text that came with the verdict, not a new one made from the layout, so the file
    // holds exactly what was proven.
    if (auto written = writeWhole(m_levelFile, judged.provenText); !written) {
        say(fmt::format("Level {} could not be saved: {}; your work is in the draft {}", level(), written.error(), m_draftFile.string()), true);
        engine::Log::warning("Level editor: {0}", written.error());
        return;
    }
    // The level's file holds the work now; a draft left beside it would be opened in its place next time.
    std::error_code error;
    // The overload with an error code does not throw, and a draft that is not there is no error to
    // it.
    std::filesystem::remove(m_draftFile, error);
    m_lastDraftProblem.clear();
    m_savedVersion = version();
    say(fmt::format("Saved level {} to {}: proven in {} taps, with its certificate", level(), m_levelFile.string(), judged.taps));
    engine::Log::info("Level editor: saved level {0} to {1}", level(), m_levelFile.string());
}

// Needs no verdict: a level not proven, or still being judged, can be played as long as the
// loader's check accepts it.
engine::Result<void> EditorSession::play(engine::World& world)
{
    return startPlay(world, Playing::Play);
}

engine::Result<void> EditorSession::replay(engine::World& world)
{
    const Judgement* judged = verdict();
    if (!judged || judged->standing != Standing::Solvable) {
        const std::string why = !judged ? "the verdict is still being worked out" : "the level is not proven";
        say("No winning order to replay: " + why, true);
        return engine::Error { why };
    }
    // Copied, because a later poll may replace the verdict while the replay still needs its order.
    m_replayOrder = judged->certificate;
    return startPlay(world, Playing::Replay);
}

// Checks the layout, puts it in the library shared with the game, sets the player to this level
// and loads the gameplay scene. The game therefore plays the layout as it stands in the editor,
// saved or not.
engine::Result<void> EditorSession::startPlay(engine::World& world, Playing how)
{
    if (auto whole = playable(layout()); !whole) {
        say("The game would not play this level: " + whole.error(), true);
        return whole;
    }
    m_levels->setLayout(level(), layout());
    content::storePlayerAtLevel(world.store(), level());
    // Set before the load, because the listener on loaded scenes asks for it to decide whether
    // this is a play-test. If the load fails it is set back.
    m_playing = how;
    // The outcome told on return if nothing calls notePlayOutcome before the play-test ends.
    m_playOutcome = "left before the end";
    m_playWentBadly = false;
    if (auto loaded = world.loadScene(content::kMainGamePlayScene); !loaded) {
        m_playing = Playing::No;
        say(loaded.error(), true);
        return loaded;
    }
    say(how == Playing::Play ? fmt::format("Playing level {}: Escape comes back here", level())
                             : fmt::format("Replaying the winning order of level {} at a player's pace: Escape comes back here", level()));
    return {};
}

// Only kept for now; sceneLoaded tells it once the editor is back.
void EditorSession::notePlayOutcome(std::string outcome, bool bad)
{
    m_playOutcome = std::move(outcome);
    m_playWentBadly = bad;
}

// Asks for the editor's scene but leaves m_playing as it is: sceneLoaded clears it when that scene
// is up, so a return by way of route ends the play-test in the same way.
void EditorSession::endPlay(engine::World& world)
{
    if (m_playing == Playing::No)
        return;
    if (auto loaded = world.loadScene(kLevelEditorScene); !loaded)
        engine::Log::error(loaded.error());
}

// Outside a play-test each request passes unchanged. During one, the gameplay scene is still let
// through, so a level can be started again; a request for any scene but these two becomes the
// editor's.
std::string EditorSession::route(std::string_view asked) const
{
    if (m_playing == Playing::No || asked == content::kMainGamePlayScene || asked == kLevelEditorScene)
        return std::string(asked);
    return kLevelEditorScene;
}

void EditorSession::sceneLoaded(const std::string& scene)
{
    if (scene != kLevelEditorScene || m_playing == Playing::No)
        return;
    // Read before m_playing is cleared, as the message depends on it. The result reads like "Back
    // from playing level 7: left before the end".
    const bool replayed = m_playing == Playing::Replay;
    m_playing = Playing::No;
    say(fmt::format("Back from {} level {}{}", replayed ? "the replay of" : "playing", level(), m_playOutcome.empty() ? "" : ": " + m_playOutcome),
        m_playWentBadly);
    m_playOutcome.clear();
    m_playWentBadly = false;
}

// There is one message at a time: a new one replaces the last, and its warning mark too. The order
// of calls thus decides what the designer sees.
void EditorSession::say(std::string message, bool warning)
{
    m_message = std::move(message);
    m_warning = warning;
}

void EditorSession::poll()
{
    if (m_settle)
        settle();
    WorkerAnswers answers = m_worker->finished();
    // Several answers may come in at once. One for an older version never replaces a newer one,
    // whatever order they arrive in.
    for (JudgeDone& done : answers.judged)
        if (!m_judged || done.version >= m_judged->version)
            m_judged = std::move(done);
    // A result is told only if the layout is still the one measured; an older one is stored
    // without a word, and measurement() passes over it. The share of wins is a fraction: 0.42 is
    // shown as 42%.
    for (MeasureDone& done : answers.measured) {
        if (done.version == version() && !done.measurement)
            say("The measure failed: " + done.measurement.error(), true);
        else if (done.version == version())
            say(fmt::format("Measured: {:.0f}% of {} {} win on their first try ({})", done.measurement->firstTryWins * 100,
                done.measurement->players, done.measurement->who, done.measurement->bySkill));
        m_measured = std::move(done);
    }
    // Comes after the answers are taken in, so a save that waited is finished in the same call
    // that brings its verdict.
    if (m_saveWaiting && verdict())
        completeSave();
}

// The common path of all edits. An edit carries either the new layout or the reason it was
// refused; a refusal is shown as a warning and leaves the history, the verdict and the draft
// untouched.
void EditorSession::change(Edit edit, std::string label, std::string gather)
{
    if (!edit) {
        say(edit.error(), true);
        return;
    }
    m_history.apply(std::move(*edit), label, std::move(gather));
    // Said before afterChange, so that a draft that cannot be written has the last word.
    say(std::move(label));
    afterChange();
}

// Runs after each edit, undo and redo. The judging goes on in the worker while the draft is
// written here and now, so the file follows the layout step by step.
void EditorSession::afterChange()
{
    clampSelection();
    m_worker->judge(version(), layout(), m_extras);
    writeDraft();
}

void EditorSession::writeDraft()
{
    auto written = writeWhole(m_draftFile, draftText(layout(), m_extras));
    if (written) {
        // Forgotten once a write succeeds, so that the same problem is told again if it comes
        // back.
        m_lastDraftProblem.clear();
        return;
    }
    // Said once per problem, not at every change, but never hidden: the designer must know the work is not kept.
    if (written.error() != m_lastDraftProblem) {
        m_lastDraftProblem = written.error();
        say("The draft could not be written: " + written.error(), true);
        engine::Log::warning("Level editor: the draft could not be written: {0}", written.error());
    }
}

void EditorSession::clampSelection()
{
    // Undoing a placement can leave the selection past the end: with index 2 selected and the
    // third spawner gone, the count is 2 and the selection is dropped.
    if (m_selected >= static_cast<int>(layout().spawners.size()))
        m_selected = -1;
}

}
