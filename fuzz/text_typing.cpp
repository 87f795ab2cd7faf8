// Fuzz target: what a text input keeps of typed text (engine/TextEditing.h), from a keyboard or a play script.
//
// The first byte is the character limit (0: none), the rest is typed into the text the previous round left.
// Whatever was typed, the text kept is valid UTF-8 that holds only printable characters (keeping it again
// changes nothing), it never passes the limit, and erasing a character shortens it by exactly one.
#include "engine/TextEditing.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t limit = data[0] % 16;
    const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    // Typed in two halves, as two key presses of a composed text would come.
    for (std::string_view part : { typed.substr(0, typed.size() / 2), typed.substr(typed.size() / 2) })
        text = engine::withTyped(text, part, limit);
    if (engine::printableCharacters(text) != text)
        std::abort();
    const std::size_t count = engine::characterCount(text);
    if (limit != 0 && count > limit)
        std::abort();
    const std::string erased = engine::withoutLastCharacter(text);
    if (count > 0 && engine::characterCount(erased) != count - 1)
        std::abort();
    if (text.compare(0, erased.size(), erased) != 0)
        std::abort();
    return 0;
}
