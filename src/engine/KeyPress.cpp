/*
 * Turns a key press into its spelling and back. Both directions use the same modifier order, so
 * text() of a parsed press gives the parsed text again.
 */
#include "KeyPress.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::string_view, 14> kNamedKeys { "up", "down", "left", "right", "enter", "tab", "space", "delete", "home", "end",
    "pageup", "pagedown", "plus", "minus" };

bool isFunctionKey(std::string_view name)
{
    if (name.size() < 2 || name.size() > 3 || name[0] != 'f')
        return false;
    int number = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    // "f01" is refused by its leading zero and "f13" by its value; the length test above keeps the
    // number below 100.
    return name[1] != '0' && number >= 1 && number <= 12;
}

}

std::string KeyPress::text() const
{
    std::string spelled;
    if (ctrl)
        spelled += "ctrl+";
    if (shift)
        spelled += "shift+";
    if (alt)
        spelled += "alt+";
    return spelled + key;
}

bool isKeyName(std::string_view name)
{
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    if (isFunctionKey(name))
        return true;
    for (std::string_view known : kNamedKeys)
        if (known == name)
            return true;
    return false;
}

Result<KeyPress> parseKeyPress(std::string_view text)
{
    KeyPress press;
    std::string_view rest = text;
    // The modifiers, each once and in order; a '+' alone is never a key (it is "plus").
    for (auto [name, flag] : { std::pair<std::string_view, bool*> { "ctrl+", &press.ctrl }, { "shift+", &press.shift }, { "alt+", &press.alt } }) {
        // Each modifier is looked for once, at the front of what is left. "shift+ctrl+z" loses
        // "shift+" after ctrl has had its turn, and the remaining "ctrl+z" is no key name, so it
        // ends as an error.
        if (rest.substr(0, name.size()) == name) {
            *flag = true;
            rest.remove_prefix(name.size());
        }
    }
    if (!isKeyName(rest))
        return Error { "\"" + std::string(text) + "\" is not a key: a letter, a digit, f1 to f12, up, down, left, right, enter, tab, space, delete, "
                       "home, end, pageup, pagedown, plus or minus, after ctrl+, shift+ or alt+ in that order" };
    press.key = std::string(rest);
    return press;
}

}
