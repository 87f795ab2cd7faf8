/*
 * Builds the level editor's scene and ties its controls to the editing session. A press or a typed
 * value runs a listener that calls the EditorSession directly, while the same widgets are stored
 * in the fields of the LevelEditor component, so that the controller can reach them. The builders
 * therefore need that component to exist before the bars and the help card are made. The listeners
 * hold the session by reference, so it has to outlive the scene; installEditor makes it as a
 * service of the World and then registers the builder and the hooks that bring a play-test back
 * here.
 */
#include "EditorScene.h"

#include "BoardMarks.h"
#include "EditorShortcuts.h"
#include "EditorSurface.h"
#include "LevelEditor.h"
#include "PlaytestReturn.h"
#include "SpawnerTags.h"

#include "content/GameBoard.h"
#include "content/GameScenes.h"
#include "content/SceneLinks.h"
#include "content/Theme.h"
#include "content/UiBuild.h"

#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"

#include "engine/Collider.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <string>

namespace editor {

namespace {

using content::palette::kButtonQuiet;

// Over the board's own canvas (its timer), under full-screen panels.
constexpr int kEditorCanvasOrder = 5;
// The fourth number is opacity: at 0.90 a little of what lies behind the bars still shows through,
// unlike the help card's kCard, which is solid.
constexpr glm::vec4 kBar { 0.10f, 0.11f, 0.26f, 0.90f };
constexpr glm::vec4 kTakeAway { 0.70f, 0.22f, 0.25f, 1 };
constexpr glm::vec4 kRing { 1, 1, 1, 1 };
constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };
// The width of a row. The bars are 1080 wide with a padding of 8 on each side, which leaves 1064,
// so a row of 1060 fits inside. A wider padding would call for a smaller number here.
constexpr float kWidth = 1060;
constexpr float kButtonFont = 34;
constexpr float kTextFont = 36;

// Makes a centred horizontal strip and returns its object, to be used as the parent of what goes
// in it. The children's widths and the gaps between them have to fit in kWidth: six tool buttons
// of 168 with five gaps of 8 take 1048 of the 1060.
engine::GameObject& row(engine::World& world, const char* name, engine::GameObject& parent, float height, float spacing = 8)
{
    engine::UiStack& stack = engine::uiStack(world, name, parent, engine::UiAxis::Horizontal, { kWidth, height }, spacing);
    stack.mainAlign = engine::UiAlign::Center;
    return stack.gameObject();
}

// The text starts empty: a fixed label gets its words from the caller at once, and the other texts
// are handed to the LevelEditor to be filled. The font may shrink from size down to 24 to fit the
// box, so the box matters as much as the size.
engine::UiText& leftText(engine::World& world, const char* name, engine::GameObject& parent, float size, glm::vec2 box)
{
    engine::UiText& text = content::sizedText(world, name, parent, "", size, { 0, 0 }, box);
    text.align = engine::TextAlign::Left;
    text.minFontSize = 24;
    return text;
}

// The position is left at zero because the stack the button is put in places it; only the size
// counts. The colour defaults to the quiet one, so a call names a colour only for a button that
// should stand out.
engine::UiButton& button(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text, glm::vec2 size,
    glm::vec4 colour = kButtonQuiet)
{
    engine::UiButton& made = content::addButton(world, name, parent, text, { 0, 0 }, colour, size, kButtonFont);
    // A label on one line, drawn smaller when it is long ("Spawner S"), reads better than one broken in two.
    if (auto* shown = made.gameObject().getComponentInChildren<engine::UiText>()) {
        shown->minFontSize = 22;
        shown->wrap = false;
    }
    return made;
}

// Puts together the three parts of an input: the box with its light background, the UiTextInput on
// it, and the text that shows what is typed. The text is 16 narrower and 8 lower than the box,
// which leaves a margin of 8 at each side and 4 above and below. The limit of 8 characters suits
// numbers; a caller that takes sentences has to raise it afterwards, as buildTipRow does.
engine::UiTextInput& input(engine::World& world, const char* name, engine::GameObject& parent, glm::vec2 size, const char* placeholder)
{
    auto& box = engine::uiObject(world, name, parent, { 0.5f, 0.5f }, { 0, 0 }, size);
    content::image(box, content::palette::kPanelLight);
    auto& typed = box.addComponent<engine::UiTextInput>();
    engine::UiText& shown = content::sizedText(world, "Text", box, "", kTextFont, { 0, 0 }, size - glm::vec2(16, 8));
    shown.outlineWidth = 0;
    typed.textDisplay = shown;
    typed.textColor = content::palette::kTextDark;
    typed.placeholder = placeholder;
    typed.characterLimit = 8;
    return typed;
}

// What the typing does, only while the input has the keyboard: the panel writing the level's values into
// an input is no edit.
void onTyped(engine::UiTextInput& typed, std::function<void(const std::string&)> apply)
{
    // The listener is stored in the input it asks about, so it holds a Ref that is tested before
    // use instead of a plain reference. The action runs at each change of the text, not at the end
    // of typing, so it has to cope with half-typed values such as "-" or an empty string.
    engine::Ref<engine::UiTextInput> self(typed);
    typed.onValueChanged.push_back([self, apply = std::move(apply)](const std::string& text) {
        if (self && self->focused())
            apply(text);
    });
}

// The board step of the gameplay scene, as a player sees it, with its arbiter and countdown off: nothing is
// played on a board being laid out.
std::shared_ptr<content::Board> buildEditorBoard(engine::World& world)
{
    // Shared because the LevelEditor keeps the board after this builder has returned.
    auto board = std::make_shared<content::Board>(content::buildBoard(world));
    // The arbiter and the timer are each tested before use, so a board built without one of them
    // still opens in the editor.
    if (GameManager* manager = board->gameManager.get())
        manager->setEnabled(false);
    if (TimerSystem* timer = board->timer.get()) {
        timer->setEnabled(false);
        timer->gameObject().setActive(false);
    }
    return board;
}

// Lays a thin, flat collider over the board for presses to land on. With its centre at x 0, z 2
// and sides of 60 it spans x from -30 to 30 and z from -28 to 32. The marks go on an object of
// their own, apart from the collider.
void buildSurface(engine::World& world)
{
    auto& sheet = world.createObject("EditorSurface");
    sheet.transform().setPosition({ 0, kSurfaceHeight, 2 });
    // Far wider than the field: every ray the camera casts at the board meets it before it meets a spring.
    sheet.addComponent<engine::BoxCollider>().setSize({ 60, 0.1f, 60 });
    sheet.addComponent<EditorSurface>();
    world.createObject("EditorMarks").addComponent<BoardMarks>();
}

void buildToolRows(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& tools = row(world, "Tools", bar, 92);
    // Both lists run in step with kTools, which sets how often the loop turns: a new tool needs an
    // entry at the same place in each of them, or the loop would read past their ends. The letters
    // only label the buttons; the keyboard goes by the shortcut table.
    const char* names[] = { "ToolSelect", "ToolSpawner", "ToolBridge", "ToolAim", "ToolMove", "ToolErase" };
    const char* keys[] = { "V", "S", "B", "A", "G", "X" };
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        const Tool tool = kTools[i];
        engine::UiButton& made = button(world, names[i], tools, std::string(toolName(tool)) + " " + keys[i], { 168, 88 });
        // The tool is copied into the listener because the loop's variable is gone by the time of
        // a press. The session is captured by reference, as it outlives the scene.
        made.addListener([&session, tool] { session.setTool(tool); });
        // Buttons are added in the order of kTools, so the index of a button in LevelEditor::tools
        // is also the index of its tool.
        engine::add(editor, &LevelEditor::tools, made);
    }
    engine::GameObject& actions = row(world, "Actions", bar, 82);
    engine::UiButton& undo = button(world, "Undo", actions, "Undo", { 140, 78 });
    undo.addListener([&session] { session.undo(); });
    engine::set(editor, &LevelEditor::undoButton, undo);
    engine::UiButton& redo = button(world, "Redo", actions, "Redo", { 140, 78 });
    redo.addListener([&session] { session.redo(); });
    engine::set(editor, &LevelEditor::redoButton, redo);
    engine::World* in = &world;
    // Play and Replay are the two actions that load a scene, so they also need the World. Their
    // results can be dropped here because the session has already put the reason for a failure in
    // its message.
    button(world, "Play", actions, "Play P", { 140, 78 }, content::palette::kButtonGo).addListener([&session, in] { (void)session.play(*in); });
    button(world, "Replay", actions, "Replay R", { 150, 78 }).addListener([&session, in] { (void)session.replay(*in); });
    button(world, "Measure", actions, "Measure M", { 160, 78 }).addListener([&session] { session.measure(); });
    button(world, "Save", actions, "Save", { 130, 78 }, content::palette::kButtonAccent).addListener([&session] { session.save(); });
    button(world, "Help", actions, "Keys H", { 130, 78 }).addListener([&session] { session.showHelp(!session.helpShown()); });
}

// Stacks three lines in a shaded card: a headline with the verdict and its details side by side,
// then the reason, then the win rate. In the headline 330 + 12 + 690 makes 1032, which stays
// inside the card's 1060 less its padding of 8 on each side.
void buildVerdictCard(engine::World& world, engine::GameObject& bar, LevelEditor& editor)
{
    auto& card = engine::uiObject(world, "Verdict", bar, { 0.5f, 0.5f }, { 0, 0 }, { kWidth, 168 });
    engine::UiImage& shade = content::image(card, { 0.25f, 0.26f, 0.42f, 0.95f });
    // The shade is only a background, so it takes no pointer hits of its own.
    shade.raycastTarget = false;
    engine::set(editor, &LevelEditor::verdictCard, shade);
    auto& lines = engine::uiStack(world, "Lines", card, engine::UiAxis::Vertical, { kWidth, 168 }, 2);
    lines.padding = engine::UiPadding::all(8);
    lines.crossAlign = engine::UiAlign::Stretch;
    engine::GameObject& top = row(world, "Headline", lines.gameObject(), 48, 12);
    engine::set(editor, &LevelEditor::verdictText, leftText(world, "VerdictText", top, 44, { 330, 48 }));
    engine::set(editor, &LevelEditor::verdictDetail, leftText(world, "VerdictDetail", top, 32, { 690, 48 }));
    engine::set(editor, &LevelEditor::verdictReason, leftText(world, "VerdictReason", lines.gameObject(), 30, { 1040, 66 }));
    engine::set(editor, &LevelEditor::winRate, leftText(world, "WinRate", lines.gameObject(), 30, { 1040, 36 }));
}

void buildTopBar(engine::World& world, engine::GameObject& canvas, EditorSession& session, LevelEditor& editor)
{
    // The bar hangs from the middle of the canvas's top edge. Moving its centre down by half its
    // height, 228 of 456, brings its upper edge level with the canvas's, so a change of
    // kEditorTopBarHeight needs no change here.
    auto& bar = engine::uiObject(world, "EditorTopBar", canvas, { 0.5f, 1 }, { 0, -kEditorTopBarHeight / 2 }, { 1080, kEditorTopBarHeight });
    content::image(bar, kBar, engine::UiShape::Rectangle);
    auto& stack = bar.addComponent<engine::UiStack>();
    stack.axis = engine::UiAxis::Vertical;
    stack.spacing = 6;
    stack.padding = engine::UiPadding::all(8);
    buildToolRows(world, bar, session, editor);
    buildVerdictCard(world, bar, editor);
    engine::GameObject& title = row(world, "Title", bar, 36, 10);
    // The level's name and the state of its file share the row exactly: 560 + 10 + 490 = 1060.
    // Widening one means narrowing the other.
    engine::set(editor, &LevelEditor::levelTitle, leftText(world, "LevelTitle", title, 28, { 560, 36 }));
    engine::UiText& fileState = leftText(world, "FileState", title, 28, { 490, 36 });
    // Overrides the left alignment leftText has set, so that the file's state ends at the right
    // edge of the row.
    fileState.align = engine::TextAlign::Right;
    engine::set(editor, &LevelEditor::fileState, fileState);
    engine::set(editor, &LevelEditor::message, leftText(world, "EditorMessage", bar, 30, { kWidth, 40 }));
}

// Makes one chip for each spring a spawner may have, whatever the selected spawner holds, since
// the row is built once and the selection changes later. With ten chips and the two buttons, 12 x
// 78 + 11 x 6 makes 1002 of the 1060.
void buildSpringsRow(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& springs = row(world, "Springs", bar, 80, 6);
    for (int i = 0; i < content::kMaxSpringsPerSpawner; ++i) {
        const std::string name = "Spring" + std::to_string(i + 1);
        engine::UiButton& chip = button(world, name.c_str(), springs, std::to_string(i + 1), { 78, 78 });
        // Names and labels count from 1, the session from 0: "Spring3" paints spring 2.
        chip.addListener([&session, i] { session.paintSpring(i); });
        engine::add(editor, &LevelEditor::springs, chip);
    }
    engine::UiButton& add = button(world, "AddSpring", springs, "+", { 78, 78 }, content::palette::kButtonGo);
    add.addListener([&session] { session.addSpring(); });
    engine::set(editor, &LevelEditor::addSpringButton, add);
    engine::UiButton& remove = button(world, "RemoveSpring", springs, "-", { 78, 78 }, kTakeAway);
    remove.addListener([&session] { session.removeSpring(); });
    engine::set(editor, &LevelEditor::removeSpringButton, remove);
}
// Four inputs made in one loop, the two coordinates of the spawner first and then those of the
// rest point. Labels, inputs and gaps take 390 + 600 + 42 = 1032 of the row's 1060.
void buildCoordinatesRow(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& coordinates = row(world, "Coordinates", bar, 70, 6);
    const char* names[] = { "SpawnerX", "SpawnerZ", "RestX", "RestZ" };
    const char* labels[] = { "Spawner x", "z", "Rest x", "z" };
    const float labelWidths[] = { 180, 40, 130, 40 };
    for (std::size_t i = 0; i < 4; ++i) {
        leftText(world, "Label", coordinates, 30, { labelWidths[i], 60 }).text = labels[i];
        engine::UiTextInput& typed = input(world, names[i], coordinates, { 150, 64 }, "-");
        // The first two inputs belong to the spawner and the last two to the rest point; within
        // each pair the even one is x and the odd one z. The axis is an index into a glm::vec3,
        // hence 2 for z: input 3, "RestZ", gives Rest and 2. Height, index 1, has no input.
        const SpringEnd end = i < 2 ? SpringEnd::Spawner : SpringEnd::Rest;
        const int axis = i % 2 == 0 ? 0 : 2;
        onTyped(typed, [&session, end, axis](const std::string& text) { session.typeCoordinate(end, axis, text); });
        engine::add(editor, &LevelEditor::coordinates, typed);
    }
}

// One swatch for each colour, filled with the colour of the spring material itself, so that the
// button matches the springs it paints. A press only sets the brush; painting happens when a
// spring's chip is pressed or a spawner is placed.
void buildPaletteRow(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& palette = row(world, "Palette", bar, 80, 10);
    for (ColorOption colour : kAllColorOptions) {
        const std::string name = "Color" + std::string(colorName(colour));
        engine::UiButton& made = button(world, name.c_str(), palette, "", { 112, 76 }, content::springMaterial(colour)->color);
        // The bar under the colour in hand.
        auto& ring = engine::uiObject(world, "Ring", made.gameObject(), { 0.5f, 0.5f }, { 0, -30 }, { 60, 10 });
        // The ring lies on top of its button, so it must not take pointer hits: a press on it has
        // to reach the swatch below.
        content::image(ring, kRing).raycastTarget = false;
        // Each ring is built hidden, so no colour is marked until one of them is switched on.
        ring.setActive(false);
        made.addListener([&session, colour] { session.setBrush(colour); });
        engine::add(editor, &LevelEditor::palette, made);
    }
}

void buildLevelRow(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& level = row(world, "LevelRow", bar, 80, 6);
    // Slots are numbered from 1 here and in the layout's list of locks, so the number goes to the
    // session unchanged, unlike a spring's index.
    for (int slot = 1; slot <= content::kRowSlots; ++slot) {
        const std::string name = "Lock" + std::to_string(slot);
        engine::UiButton& made = button(world, name.c_str(), level, "Slot " + std::to_string(slot), { 108, 76 });
        made.addListener([&session, slot] { session.toggleLock(slot); });
        engine::add(editor, &LevelEditor::locks, made);
    }
    leftText(world, "Label", level, 28, { 110, 70 }).text = "Time s";
    engine::UiTextInput& countdown = input(world, "Countdown", level, { 112, 70 }, "60");
    onTyped(countdown, [&session](const std::string& text) { session.typeCountdown(text); });
    engine::set(editor, &LevelEditor::countdown, countdown);
    // Levels 1 to 5 take their countdown from the scene (0: none); later levels have none to set.
    auto& scene = engine::uiObject(world, "SceneTime", level, { 0.5f, 0.5f }, { 0, 0 }, { 180, 76 });
    // The label and its input share a parent of their own, apart from the rest of the row. They
    // take 70 + 4 + 100 = 174 of its 180.
    auto& sceneRow = scene.addComponent<engine::UiStack>();
    sceneRow.axis = engine::UiAxis::Horizontal;
    sceneRow.spacing = 4;
    leftText(world, "Label", scene, 26, { 70, 70 }).text = "Scene";
    engine::UiTextInput& sceneCountdown = input(world, "SceneCountdown", scene, { 100, 70 }, "0");
    onTyped(sceneCountdown, [&session](const std::string& text) { session.typeSceneCountdown(text); });
    engine::set(editor, &LevelEditor::sceneCountdown, sceneCountdown);
}

void buildTipRow(engine::World& world, engine::GameObject& bar, EditorSession& session, LevelEditor& editor)
{
    engine::GameObject& tipRow = row(world, "TipRow", bar, 60, 8);
    leftText(world, "Label", tipRow, 28, { 80, 56 }).text = "Tip";
    engine::UiTextInput& tip = input(world, "Tip", tipRow, { 960, 58 }, "a card shown as the level starts (none)");
    // Has to come after input(), which sets a limit of 8 characters for the number fields.
    tip.characterLimit = static_cast<std::size_t>(content::kMaxTipCharacters);
    // A tip is a sentence, so it is drawn smaller than the numbers and from the left, and may
    // shrink to 18 before it no longer fits.
    if (auto* shown = tip.textDisplay.get()) {
        shown->fontSize = 28;
        shown->minFontSize = 18;
        shown->align = engine::TextAlign::Left;
    }
    onTyped(tip, [&session](const std::string& text) { session.typeTip(text); });
    engine::set(editor, &LevelEditor::tip, tip);
}

void buildBottomBar(engine::World& world, engine::GameObject& canvas, EditorSession& session, LevelEditor& editor)
{
    // The mirror of the top bar: fixed to the bottom edge and moved up by half its height. The
    // title and the five rows below take 44 + 80 + 70 + 80 + 80 + 60 = 414; with five gaps of 6
    // and a padding of 16 that makes 460 of the 472, so there is little room for a taller row.
    auto& bar = engine::uiObject(world, "EditorBottomBar", canvas, { 0.5f, 0 }, { 0, kEditorBottomBarHeight / 2 }, { 1080, kEditorBottomBarHeight });
    content::image(bar, kBar, engine::UiShape::Rectangle);
    auto& stack = bar.addComponent<engine::UiStack>();
    stack.axis = engine::UiAxis::Vertical;
    stack.spacing = 6;
    stack.padding = engine::UiPadding::all(8);
    engine::set(editor, &LevelEditor::spawnerTitle, leftText(world, "SpawnerTitle", bar, 32, { kWidth, 44 }));
    buildSpringsRow(world, bar, session, editor);
    buildCoordinatesRow(world, bar, session, editor);
    buildPaletteRow(world, bar, session, editor);
    buildLevelRow(world, bar, session, editor);
    buildTipRow(world, bar, session, editor);
}

// The shortcuts, read from the one table the keyboard reads.
void buildHelpCard(engine::World& world, engine::GameObject& canvas, EditorSession& session, LevelEditor& editor)
{
    // The panel is the object that is shown and hidden; the card is its child and goes with it.
    engine::GameObject& panel = content::addPanel(world, "HelpCard", canvas, content::palette::kScrim);
    auto& card = engine::uiObject(world, "Card", panel, { 0.5f, 0.5f }, { 0, 0 }, { 1020, 1700 });
    // Opaque: the keys are read against the card, not the board behind it.
    content::image(card, kCard).cornerRadius = 40;
    auto& lines = card.addComponent<engine::UiStack>();
    lines.axis = engine::UiAxis::Vertical;
    lines.spacing = 2;
    lines.padding = engine::UiPadding::all(20);
    lines.mainAlign = engine::UiAlign::Start;
    // As tall as the keys it lists.
    lines.fitContent = true;
    content::sizedText(world, "Title", card, "Level editor: the keys", 52, { 0, 0 }, { 960, 76 });
    for (const Shortcut& shortcut : shortcuts()) {
        // A shortcut without a description is left off the card.
        if (!shortcut.does)
            continue;
        engine::GameObject& line = row(world, "Shortcut", card, 52, 16);
        leftText(world, "Keys", line, 32, { 300, 50 }).text = keysLabel(shortcut);
        leftText(world, "Does", line, 30, { 640, 50 }).text = shortcut.does;
    }
    // Escape and Enter get a line written by hand, because what they do depends on what is open,
    // selected or being typed. It has to be kept up to date here, apart from the table.
    engine::GameObject& escape = row(world, "Shortcut", card, 52, 16);
    leftText(world, "Keys", escape, 32, { 300, 50 }).text = "Escape / Enter";
    leftText(world, "Does", escape, 30, { 640, 50 }).text = "Close this card or drop the selection / finish a typed value";
    engine::UiButton& close = content::addButton(world, "CloseHelp", card, "Close", { 0, 0 }, content::palette::kButtonQuiet, { 360, 96 }, 44);
    close.addListener([&session] { session.showHelp(false); });
    // The card starts closed. The Help button flips it through the session and Close always hides
    // it, so the session's flag, and not this object, says whether it is open.
    panel.setActive(false);
    engine::set(editor, &LevelEditor::helpCard, panel);
}

// The layer for the spawners' numbers fills the whole canvas, so that a number can stand wherever
// its spawner appears on the screen.
engine::GameObject& buildEditorCanvas(engine::World& world)
{
    auto& canvas = world.createObject("EditorCanvas");
    canvas.addComponent<engine::Canvas>().setSortOrder(kEditorCanvasOrder);
    auto& tags = world.createObject("SpawnerTags", canvas);
    tags.addComponent<engine::UiRect>().fillParent();
    tags.addComponent<SpawnerTags>();
    return canvas;
}

// During a play-test: the editor's hand in the gameplay scene, and the end of the play-test once the
// editor is back.
void watchLoads(engine::World& world, EditorSession& session)
{
    // Requests for a scene pass through the session first, which can send them elsewhere: during a
    // play-test, a way out of the level to any other scene ends in the editor.
    world.scenes().setRoute([&session](std::string_view asked) { return session.route(asked); });
    world.scenes().addLoadedListener([&world, &session](const std::string& scene) {
        // The session is told first, as it ends the play-test when the editor's scene has come up.
        // For the gameplay scene it changes nothing, so the test below still sees the play-test
        // running. A gameplay scene loaded outside a play-test gets no PlaytestReturn.
        session.sceneLoaded(scene);
        if (scene == content::kMainGamePlayScene && session.playing() != Playing::No)
            world.createObject("EditorPlaytest").addComponent<PlaytestReturn>();
    });
}

}

// The session is made first, because the scene's builder and the hooks on loading all hold a
// reference to it. As a service of the World it stays while scenes come and go, which is how the
// layout, its undo history and the selection survive a play-test.
EditorSession& installEditor(engine::World& world, SessionOptions options, std::shared_ptr<content::LevelLibrary> levels)
{
    EditorSession& session = world.instances().service<EditorSession>(std::move(options), std::move(levels));
    world.scenes().registerScene(kLevelEditorScene, [&session](engine::World& w) { (void)buildLevelEditor(w, session); });
    watchLoads(world, session);
    return session;
}

// Runs for a load of the editor's scene and makes its objects anew; what must last is in the
// session. The order matters: the board comes before the link check begins, and the LevelEditor
// before the canvas whose widgets it is given. The result is that of the link check made at the
// end.
engine::Result<void> buildLevelEditor(engine::World& world, EditorSession& session)
{
    std::shared_ptr<content::Board> board = buildEditorBoard(world);
    // The board is the gameplay scene's own step, checked where it is played; here its arbiter stays off
    // and never gets the panels the rest of that scene gives it. What the editor builds is checked.
    content::SceneLinks links(world, kLevelEditorScene);
    buildSurface(world);
    // Made before any panel, because the builders below store their widgets in its fields.
    auto& editor = world.createObject("LevelEditor").addComponent<LevelEditor>();
    engine::set(editor, &LevelEditor::board, board);
    engine::GameObject& canvas = buildEditorCanvas(world);
    buildTopBar(world, canvas, session, editor);
    buildBottomBar(world, canvas, session, editor);
    buildHelpCard(world, canvas, session, editor);
    return content::finishScene(links);
}

}
