/*
 * Keeps the editor scene in step with the session it finds through the world. A frame polls the
 * session, handles the keyboard, places the level anew when the session's version differs from the
 * one last placed, and then writes the session's state onto the panels. Keys come before placing
 * and showing, so an edit made by a shortcut reaches the board in the same frame, and a key that
 * starts play ends the frame's work there. The component itself remembers only the placed root,
 * its version and whether an input had the keyboard; the panels are worked out afresh from the
 * session.
 */
#include "LevelEditor.h"

#include "EditorSession.h"
#include "EditorShortcuts.h"

#include "content/LevelTemplates.h"
#include "content/Theme.h"

#include "game/springs/SpringController.h"

#include "engine/World.h"

#include <fmt/format.h>

namespace editor {

namespace {

constexpr glm::vec4 kToolInHand = content::palette::kButtonAccent;
constexpr glm::vec4 kToolIdle = content::palette::kButtonQuiet;
constexpr glm::vec4 kSolvableCard { 0.13f, 0.45f, 0.24f, 0.95f };
constexpr glm::vec4 kNotSolvableCard { 0.62f, 0.16f, 0.18f, 0.95f };
constexpr glm::vec4 kOpenCard { 0.25f, 0.26f, 0.42f, 0.95f };
constexpr glm::vec4 kWarningText { 1.0f, 0.72f, 0.60f, 1 };
constexpr glm::vec4 kLockedSlot = content::palette::kLock;
constexpr glm::vec4 kOpenSlot = content::palette::kButtonQuiet;

// Colours the image on the button's own object, while label() looks for its text among the
// children too. A missing button or image is passed over.
void paint(const engine::Ref<engine::UiButton>& button, const glm::vec4& colour)
{
    if (!button)
        return;
    if (auto* image = button->gameObject().getComponent<engine::UiImage>())
        image->color = colour;
}

void label(const engine::Ref<engine::UiButton>& button, const std::string& text)
{
    if (!button)
        return;
    if (auto* shown = button->gameObject().getComponentInChildren<engine::UiText>())
        shown->text = text;
}

void setText(const engine::Ref<engine::UiText>& shown, std::string text)
{
    if (shown)
        shown->text = std::move(text);
}

std::string colourCount(int count)
{
    return fmt::format("{} colour{}", count, count == 1 ? "" : "s");
}

// A value as the level file writes it: "3.4", "60", "-2.8".
std::string number(float value)
{
    return fmt::format("{}", value);
}

// An input that has not got the keyboard shows the level's value.
void showValue(const engine::Ref<engine::UiTextInput>& input, const std::string& value)
{
    // The focus test protects half-typed text, which would otherwise be overwritten by the level's
    // value on the next frame. Equal text is left alone, so an input is set only when the value
    // really changed.
    if (input && !input->focused() && input->text() != value)
        input->setText(value);
}

}

void LevelEditor::start()
{
    // The scene's first drawn frame already shows the level and what is known of it.
    if (EditorSession* session = world().instances().findService<EditorSession>()) {
        session->poll();
        // Placed without comparing versions: m_placedVersion starts at 0, and a session whose
        // version is also 0 would otherwise look as if it were already on the board.
        placeLevel(*session);
        show(*session);
    }
}

void LevelEditor::update()
{
    EditorSession* session = world().instances().findService<EditorSession>();
    if (!session)
        return;
    session->poll();
    takeKeys(*session);
    // Tested after the keys, because a shortcut may have just started play. While playing, the
    // board and panels are left as they are; a version that changed meanwhile still differs from
    // m_placedVersion and is placed on the first frame back.
    if (session->playing() != Playing::No)
        return;
    if (session->version() != m_placedVersion)
        placeLevel(*session);
    show(*session);
}

bool LevelEditor::typing() const
{
    for (const auto& input : coordinates)
        if (input && input->focused())
            return true;
    for (const auto& input : { countdown, sceneCountdown, tip })
        if (input && input->focused())
            return true;
    return false;
}

// Tells the session when typing ends, then sends the keys either to the focused input or to the
// shortcuts, not both. It compares this frame's focus with the last one's, so it also notices
// focus that was lost without a key, such as by a tap elsewhere.
void LevelEditor::takeKeys(EditorSession& session)
{
    engine::Input& input = world().input();
    const bool nowTyping = typing();
    if (m_wasTyping && !nowTyping)
        session.finishTyping();
    m_wasTyping = nowTyping;
    if (nowTyping) {
        // Enter (or the back key) hands the keyboard back; every other key was typing.
        if (input.keyPressed("enter") || input.keyPressed("tab") || input.backPressed()) {
            for (auto& coordinate : coordinates)
                if (coordinate)
                    coordinate->setFocused(false);
            for (const auto& other : { countdown, sceneCountdown, tip })
                if (other)
                    other->setFocused(false);
            session.finishTyping();
            // Typing was finished just above; clearing the flag keeps the next frame from seeing a
            // change of focus and finishing it a second time.
            m_wasTyping = false;
        }
        // Leaves before the shortcuts even when the input has just been released, so the Tab that
        // ends typing does not also act as a shortcut in this frame.
        return;
    }
    // Back undoes one thing at a time: with the help card open it closes only the card and keeps
    // the selection, and the next press clears the selection.
    if (input.backPressed()) {
        if (session.helpShown())
            session.showHelp(false);
        else
            session.select(-1);
    }
    for (const engine::KeyPress& key : input.keysPressed()) {
        if (const Shortcut* shortcut = shortcutFor(key.text()))
            shortcut->act(session, world());
        // A key that leaves the editor (play) ends its frame's keys.
        if (session.playing() != Playing::No)
            return;
    }
}

// What a placed level made that its root does not hold: the springs its spawners brought out stand at the
// scene's root, and their count badges on the board's canvas.
void LevelEditor::clearLevel()
{
    if (engine::GameObject* old = m_level.get())
        world().destroy(*old);
    m_level.reset();
    // The springs are gathered first and destroyed afterwards, so the list of roots is not walked
    // while objects are being destroyed. Roots already on their way out are skipped. The badges
    // below are handled in the same two steps.
    std::vector<engine::GameObject*> broughtOut;
    for (engine::GameObject* root : world().roots())
        if (root->getComponent<SpringController>() && !root->isDestroying())
            broughtOut.push_back(root);
    for (engine::GameObject* spring : broughtOut)
        world().destroy(*spring);
    if (engine::GameObject* counts = board.get() ? board.get()->springCounts.get() : nullptr) {
        std::vector<engine::GameObject*> badges;
        for (engine::Transform* child : counts->transform().children())
            badges.push_back(&child->gameObject());
        for (engine::GameObject* badge : badges)
            world().destroy(*badge);
    }
}

void LevelEditor::placeLevel(EditorSession& session)
{
    clearLevel();
    // Recorded before the early return, so an empty level counts as placed. Otherwise update()
    // would find the version different and clear the board again on every frame.
    m_placedVersion = session.version();
    // A level with locks but no spawner is still placed, since its locked slots have to show on
    // the board.
    if (!board.get() || (session.layout().spawners.empty() && session.layout().locks.empty()))
        return;
    engine::GameObject& placed = world().instantiate(content::layoutTemplate(session.level(), session.layout(), board.get()));
    m_level = placed;
}

void LevelEditor::show(EditorSession& session)
{
    for (std::size_t i = 0; i < tools.size() && i < std::size(kTools); ++i)
        paint(tools[i], kTools[i] == session.tool() ? kToolInHand : kToolIdle);
    if (undoButton)
        undoButton->interactable = session.history().canUndo();
    if (redoButton)
        redoButton->interactable = session.history().canRedo();
    // An action out of reach is shown twice over: the button stops being interactable and takes
    // the panel's colour.
    paint(undoButton.ref(), session.history().canUndo() ? kToolIdle : content::palette::kPanel);
    paint(redoButton.ref(), session.history().canRedo() ? kToolIdle : content::palette::kPanel);
    showVerdict(session);
    showSpawner(session);
    showLevel(session);
    if (message) {
        message->text = session.message();
        message->color = session.messageIsWarning() ? kWarningText : content::palette::kText;
    }
    if (helpCard && helpCard->activeSelf() != session.helpShown())
        helpCard->setActive(session.helpShown());
}

void LevelEditor::showVerdict(const EditorSession& session)
{
    const Judgement* judged = session.verdict();
    // No judgement means the proof is still running. All three texts and the card are set here, so
    // nothing of the previous verdict stays beside the new level.
    if (!judged) {
        setText(verdictText, "Checking");
        if (verdictCard)
            verdictCard->color = kOpenCard;
        setText(verdictDetail, "the level is being proven");
        setText(verdictReason, "");
    } else {
        setText(verdictText, standingName(judged->standing));
        // Green is for Solvable alone and red for a level that cannot be won or played. The rest,
        // such as Undecided or Board trouble, take the neutral card because they do not say that
        // the level itself is lost.
        if (verdictCard)
            verdictCard->color = judged->standing == Standing::Solvable ? kSolvableCard
                : judged->standing == Standing::NotSolvable || judged->standing == Standing::NotPlayable ? kNotSolvableCard
                                                                           : kOpenCard;
        // Taps are given only for a solvable level, as judgeLayout fills them in only after that
        // verdict. An empty board, or one that did not settle, returns before its springs are
        // counted, so its detail line stays blank.
        if (judged->standing == Standing::Solvable)
            setText(verdictDetail, fmt::format("{} taps, {}, {} cover, difficulty {}", judged->taps, colourCount(judged->colours),
                                          judged->coverPairs, judged->difficulty));
        else if (judged->springs > 0)
            setText(verdictDetail, fmt::format("{} springs, {}, {} cover", judged->springs, colourCount(judged->colours), judged->coverPairs));
        else
            setText(verdictDetail, "");
        if (judged->standing == Standing::Solvable) {
            std::string order = "Wins with the taps";
            // The certificate counts from 0 and the panel from 1: a certificate of 2, 0, 1 reads
            // "Wins with the taps 3 1 2".
            for (int tap : judged->certificate)
                order += " " + std::to_string(tap + 1);
            setText(verdictReason, order);
        } else {
            setText(verdictReason, judged->reason);
        }
    }
    // firstTryWins is a fraction, so 0.873 is shown as 87%. Without a measurement the line tells
    // one that is running from one not yet asked for.
    if (const Measurement* measured = session.measurement())
        setText(winRate, fmt::format("First try: {:.0f}% of {} {} win", measured->firstTryWins * 100, measured->players, measured->who));
    else
        setText(winRate, session.measuring() ? "First try: measuring" : "First try: not measured (M)");
}

void LevelEditor::showSpawner(const EditorSession& session)
{
    const int selected = session.selected();
    // A selection below 0 means none. Any other value indexes the spawners directly, so the
    // session must keep its selection within the current layout, also after a spawner is removed
    // or an edit undone.
    const content::SpawnerLayout* spawner = selected >= 0 ? &session.layout().spawners[static_cast<std::size_t>(selected)] : nullptr;
    const std::vector<ColorOption> colours = spawner ? springsInOrder(*spawner) : std::vector<ColorOption> {};
    if (spawner)
        setText(spawnerTitle, fmt::format("Spawner {}: {} spring{}, the first out on the left", selected + 1, colours.size(),
                                     colours.size() == 1 ? "" : "s"));
    else
        setText(spawnerTitle, "No spring selected: tap one with Select (V), or press Tab");
    // One chip stands for one spring: a spawner with three lights the first three and hides the
    // others. Colours are read only for shown chips, which keeps i inside the list.
    for (std::size_t i = 0; i < springs.size(); ++i) {
        const auto& chip = springs[i];
        if (!chip)
            continue;
        const bool shown = i < colours.size();
        if (chip->gameObject().activeSelf() != shown)
            chip->gameObject().setActive(shown);
        if (shown)
            paint(chip, content::springMaterial(colours[i])->color);
    }
    for (const auto& button : { addSpringButton, removeSpringButton })
        if (button && button->gameObject().activeSelf() != (spawner != nullptr))
            button->gameObject().setActive(spawner != nullptr);
    for (std::size_t i = 0; i < palette.size() && i < kAllColorOptions.size(); ++i) {
        if (!palette[i])
            continue;
        if (engine::Transform* ring = palette[i]->gameObject().transform().find("Ring")) {
            const bool inHand = kAllColorOptions[i] == session.brush();
            if (ring->gameObject().activeSelf() != inHand)
                ring->gameObject().setActive(inHand);
        }
    }
    // The order must match that of the coordinates list. The zeros for no spawner are never
    // displayed, because the inputs are then given an empty text.
    const float values[4] = { spawner ? spawner->position.x : 0, spawner ? spawner->position.z : 0, spawner ? spawner->restPoint.x : 0,
        spawner ? spawner->restPoint.z : 0 };
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        const auto& input = coordinates[i];
        if (!input)
            continue;
        input->interactable = spawner != nullptr;
        showValue(input, spawner ? number(values[i]) : std::string());
    }
}

void LevelEditor::showLevel(const EditorSession& session)
{
    const content::LevelLayout& layout = session.layout();
    setText(levelTitle, fmt::format("Level {}: {} spawner{}, {} spring{}", layout.level, layout.spawners.size(),
                               layout.spawners.size() == 1 ? "" : "s", layout.springCount(), layout.springCount() == 1 ? "" : "s"));
    setText(fileState, session.saved() ? "Saved to " + session.levelFile().filename().string() : "Not saved: kept as a draft");
    for (std::size_t i = 0; i < locks.size(); ++i) {
        // Slots are numbered from 1 in the layout's locks, so the first button stands for slot 1.
        const int slot = static_cast<int>(i) + 1;
        const bool locked = std::find(layout.locks.begin(), layout.locks.end(), slot) != layout.locks.end();
        paint(locks[i], locked ? kLockedSlot : kOpenSlot);
        label(locks[i], locked ? fmt::format("{} locked", slot) : fmt::format("Slot {}", slot));
    }
    showValue(countdown, number(layout.timerTableSeconds));
    showValue(tip, layout.tip);
    if (sceneCountdown) {
        const bool scene = layout.sceneTimerSeconds.has_value();
        engine::GameObject& holder = sceneCountdown->gameObject();
        // The input's parent is switched, where it has one, so that what stands beside the input
        // disappears with it. Levels without a scene countdown hide the whole group.
        engine::GameObject& shownOne = holder.transform().parent() ? holder.transform().parent()->gameObject() : holder;
        if (shownOne.activeSelf() != scene)
            shownOne.setActive(scene);
        if (scene)
            showValue(sceneCountdown, number(*layout.sceneTimerSeconds));
    }
}

}
