// TextEditing: what typing does to the text of a text input, on UTF-8 text.
//
// Typed text comes from a keyboard (the platform's composed characters) or from a play script, so it may hold
// anything: invalid UTF-8, control characters, overlong forms, surrogates. Only whole, valid characters that
// print are kept (a tab or a line break is not something a one-line input takes); the rest is dropped, so the
// text of an input is always valid UTF-8 that the font can draw. Lengths are counted in characters (code
// points), as a player counts them, never in bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The characters of `typed` a text input takes, in order.
std::string printableCharacters(std::string_view typed);
// Characters (code points) in valid UTF-8 text.
std::size_t characterCount(std::string_view text);
// `text` with what was typed added at its end, as far as `limit` characters allow (0: no limit).
std::string withTyped(std::string_view text, std::string_view typed, std::size_t limit);
// `text` without its last character; empty text stays empty.
std::string withoutLastCharacter(std::string_view text);

}
