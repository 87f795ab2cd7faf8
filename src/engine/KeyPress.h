// KeyPress: a key of the keyboard as the game names it, with the modifiers held, in one spelling that the
// front end, play scripts and their recorder share: "z", "ctrl+z", "ctrl+shift+z", "shift+up", "f1".
//
// Names: the letters "a" to "z", the digits "0" to "9", "f1" to "f12", "up", "down", "left", "right",
// "enter", "tab", "space", "delete", "home", "end", "pageup", "pagedown", "plus", "minus". Modifiers come
// first, in the order ctrl, shift, alt. The back key (Escape) and the erase key are not key presses: they
// have their own ways (Input::pushBackKey, text editing). Typing into a text input is text, not key presses.
#pragma once

#include "Result.h"

#include <string>
#include <string_view>

namespace engine {

struct KeyPress {
    std::string key;
    bool ctrl { false };
    bool shift { false };
    bool alt { false };

    // The spelling above: "ctrl+shift+z".
    std::string text() const;
    bool operator==(const KeyPress&) const = default;
};

bool isKeyName(std::string_view name);
// Reads a spelling such as "ctrl+z"; an error names what is wrong with it.
Result<KeyPress> parseKeyPress(std::string_view text);

}
