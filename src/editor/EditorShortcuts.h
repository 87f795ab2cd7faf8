// EditorShortcuts: the level editor's keys, in the one table that both the keyboard and the help card read.
//
// Each row names its keys as KeyPress spells them ("ctrl+z"), what they do in the help card's words, and the
// session's action. Keys are taken only while no text input has the keyboard (typing a countdown types); the
// back key (Escape) and enter are the editor's own (LevelEditor): Escape closes the help card or drops the
// selection, enter finishes a typed value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace editor {

class EditorSession;

struct Shortcut {
    // One or two spellings of the keys.
    const char* keys[2];
    // The help card's words; null for a key the row before describes with it.
    const char* does;
    void (*act)(EditorSession& session, engine::World& world);
    // The help card's name for the keys when it is not their spelling ("Up, Down, Left, Right").
    const char* shown { nullptr };
};

std::span<const Shortcut> shortcuts();
// The shortcut a key press takes, or null.
const Shortcut* shortcutFor(std::string_view spelled);
// "Ctrl+Shift+Z", as the help card writes a spelling.
std::string keyLabel(std::string_view spelled);
// The help card's name for a row's keys: its `shown`, or its spellings ("Ctrl+Y / Ctrl+Shift+Z").
std::string keysLabel(const Shortcut& shortcut);

}
