/*
 * Finds the action for a spelled key press and supplies the help card's text from the same
 * constant rows. A lookup through shortcutFor yields a row, whose act is then run with the session
 * and the world. Most actions pass straight on to one session method; the arrow keys first go
 * through boardStepAlong, which asks the main camera which board axis matches the arrow. Nothing
 * is remembered here between key presses: the tool, selection and edits all live in the session.
 */
#include "EditorShortcuts.h"

#include "EditorSession.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <array>
#include <cctype>
#include <cmath>

namespace editor {

namespace {

// The board step whose picture on the screen runs most nearly along `screen` (right: (1, 0), up: (0, 1)),
// so an arrow key moves a spring the way it points on the screen, however the camera looks at the board.
glm::vec3 boardStepAlong(engine::World& world, glm::vec2 screen)
{
    // Without a main camera the screen axes are taken as board axes: right is +x and up is +z.
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera)
        return glm::vec3(screen.x, 0, screen.y) * kFineStep;
    const glm::vec3 centre(0, 0, 2);
    const glm::vec3 seen = camera->worldToScreenPoint(centre);
    // Cosines run from -1 to 1, so starting at -2 lets the first step with a visible picture win.
    // If no step has one, best stays zero and the nudge has no length.
    glm::vec3 best(0);
    float bestAlong = -2;
    for (glm::vec3 step : { glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1) }) {
        const glm::vec3 moved = camera->worldToScreenPoint(centre + step);
        glm::vec2 picture(moved.x - seen.x, moved.y - seen.y);
        const float length = std::hypot(picture.x, picture.y);
        // A step seen end-on covers no distance on the screen, so it has no direction, and
        // dividing by its length would give no usable number.
        if (length <= 0)
            continue;
        // Dividing by the length compares direction alone. For up, (0, 1), pictures of (60, 30)
        // and (0, 20) score about 0.45 and 1, so the second wins; undivided they would score 30
        // and 20, and the long slanted one would win.
        const float along = glm::dot(picture / length, screen);
        if (along > bestAlong) {
            bestAlong = along;
            best = step;
        }
    }
    return best * kFineStep;
}

// The direction and the rest-point choice are template arguments because a row's act is a plain
// function pointer with no room for extra data; each instantiation is a separate function of the
// required signature. The same holds for take and brush below.
template<int X, int Y, bool Rest>
void nudgeOnScreen(EditorSession& session, engine::World& world)
{
    session.nudge(boardStepAlong(world, glm::vec2(X, Y)), Rest);
}

template<Tool T>
void take(EditorSession& session, engine::World&)
{
    session.setTool(T);
}

template<ColorOption C>
void brush(EditorSession& session, engine::World&)
{
    session.setBrush(C);
}

void play(EditorSession& session, engine::World& world)
{
    (void)session.play(world);
}

void replay(EditorSession& session, engine::World& world)
{
    (void)session.replay(world);
}

// Row order matters: a row whose words are null is covered by the nearest row above that has some,
// so keep such groups together. Lambdas here must capture nothing, or they would not convert to
// act's function pointer.
const std::array kShortcuts {
    Shortcut { { "v", nullptr }, "Select tool: tap a spring to select it, drag it to move it", &take<Tool::Select> },
    Shortcut { { "s", nullptr }, "Spawner tool: tap the board to place a short spring", &take<Tool::Spawner> },
    Shortcut { { "b", nullptr }, "Bridge tool: tap near an edge to place a long spring across", &take<Tool::Bridge> },
    Shortcut { { "a", nullptr }, "Aim tool: tap where the selected spring comes to rest", &take<Tool::Aim> },
    Shortcut { { "g", nullptr }, "Move tool: tap where the selected spring's spawner goes", &take<Tool::Move> },
    Shortcut { { "x", nullptr }, "Erase tool: tap a spring to take its spawner away", &take<Tool::Erase> },
    Shortcut { { "tab", nullptr }, "Select the next spring / the one before", [](EditorSession& s, engine::World&) { s.cycleSelection(1); },
        "Tab / Shift+Tab" },
    Shortcut { { "shift+tab", nullptr }, nullptr, [](EditorSession& s, engine::World&) { s.cycleSelection(-1); } },
    Shortcut { { "delete", nullptr }, "Erase the selected spring", [](EditorSession& s, engine::World&) { s.eraseSelected(); } },
    Shortcut { { "up", nullptr }, "Move the selected spring 0.1 that way on the screen", &nudgeOnScreen<0, 1, false>, "Arrows" },
    Shortcut { { "down", nullptr }, nullptr, &nudgeOnScreen<0, -1, false> },
    Shortcut { { "left", nullptr }, nullptr, &nudgeOnScreen<-1, 0, false> },
    Shortcut { { "right", nullptr }, nullptr, &nudgeOnScreen<1, 0, false> },
    Shortcut { { "shift+up", nullptr }, "Move only its rest point (it turns and stretches)", &nudgeOnScreen<0, 1, true>, "Shift+Arrows" },
    Shortcut { { "shift+down", nullptr }, nullptr, &nudgeOnScreen<0, -1, true> },
    Shortcut { { "shift+left", nullptr }, nullptr, &nudgeOnScreen<-1, 0, true> },
    Shortcut { { "shift+right", nullptr }, nullptr, &nudgeOnScreen<1, 0, true> },
    Shortcut { { "1", nullptr }, "Colour in hand: Green, Purple, Red, Blue, DarkBlue, Orange, Yellow, Pink", &brush<ColorOption::Green>,
        "1 to 8" },
    Shortcut { { "2", nullptr }, nullptr, &brush<ColorOption::Purple> },
    Shortcut { { "3", nullptr }, nullptr, &brush<ColorOption::Red> },
    Shortcut { { "4", nullptr }, nullptr, &brush<ColorOption::Blue> },
    Shortcut { { "5", nullptr }, nullptr, &brush<ColorOption::DarkBlue> },
    Shortcut { { "6", nullptr }, nullptr, &brush<ColorOption::Orange> },
    Shortcut { { "7", nullptr }, nullptr, &brush<ColorOption::Yellow> },
    Shortcut { { "8", nullptr }, nullptr, &brush<ColorOption::Pink> },
    Shortcut { { "plus", nullptr }, "Give the selected spawner a spring of the colour in hand", [](EditorSession& s, engine::World&) { s.addSpring(); } },
    Shortcut { { "minus", nullptr }, "Take its last spring away", [](EditorSession& s, engine::World&) { s.removeSpring(); } },
    Shortcut { { "ctrl+z", nullptr }, "Undo", [](EditorSession& s, engine::World&) { s.undo(); } },
    Shortcut { { "ctrl+y", "ctrl+shift+z" }, "Redo", [](EditorSession& s, engine::World&) { s.redo(); } },
    Shortcut { { "p", nullptr }, "Play the level in the game; Escape comes back", &play },
    Shortcut { { "r", nullptr }, "Replay its winning order at a player's pace", &replay },
    Shortcut { { "m", nullptr }, "Measure: the simulated players' first-try wins", [](EditorSession& s, engine::World&) { s.measure(); } },
    Shortcut { { "ctrl+s", nullptr }, "Save: a proven level to its file, else a draft", [](EditorSession& s, engine::World&) { s.save(); } },
    Shortcut { { "h", "f1" }, "Show or hide this card", [](EditorSession& s, engine::World&) { s.showHelp(!s.helpShown()); } },
};

}

// The span points into the constant table, so it stays valid for the caller without a copy.
std::span<const Shortcut> shortcuts()
{
    return kShortcuts;
}

const Shortcut* shortcutFor(std::string_view spelled)
{
    // The match is exact, including case and the order of modifiers: "ctrl+shift+z" is found,
    // "shift+ctrl+z" is not. The null test comes first because an unused second spelling cannot be
    // compared as text. If two rows shared a spelling, the earlier would win.
    for (const Shortcut& shortcut : kShortcuts)
        for (const char* keys : shortcut.keys)
            if (keys && spelled == keys)
                return &shortcut;
    return nullptr;
}

std::string keyLabel(std::string_view spelled)
{
    std::string label;
    bool wordStart = true;
    for (char c : spelled) {
        label += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        // A plus sign ends a word, so the character after it is capitalised: "ctrl+z" becomes
        // "Ctrl+Z".
        wordStart = c == '+';
    }
    return label;
}

std::string keysLabel(const Shortcut& shortcut)
{
    // A row's own name for its keys replaces the spellings entirely; otherwise "h" and "f1" join
    // as "H / F1".
    if (shortcut.shown)
        return shortcut.shown;
    std::string label;
    for (const char* keys : shortcut.keys)
        if (keys)
            label += (label.empty() ? "" : " / ") + keyLabel(keys);
    return label;
}

}
