/*
 * Edits UTF-8 text by whole code points. Typed bytes pass through one strict decoder that drops
 * what is malformed or does not print, and only the survivors are appended. Counting and deleting
 * do not decode; they tell characters apart by their continuation bytes alone, which relies on the
 * text already being valid.
 */
#include "TextEditing.h"

namespace engine {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at the start of `text` and its code point; 0 when the bytes there
// are not one (a stray continuation, a truncated, overlong or surrogate form, or beyond U+10FFFF).
std::size_t decodeOne(std::string_view text, char32_t& codePoint)
{
    // Reads the first byte unchecked, so `text` must not be empty; the loop in printableCharacters
    // guarantees that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // The lead byte says how many bytes follow, and the smallest value that needs that many.
    struct Form {
        unsigned char mask, pattern, valueBits;
        std::size_t length;
        char32_t smallest;
    };
    // For the bytes C3 A9, C3 & E0 is C0, so the first row matches; 1F leaves 3, and (3 << 6) | 29
    // gives U+00E9.
    constexpr Form kForms[] = { { 0xE0, 0xC0, 0x1F, 2, 0x80 }, { 0xF0, 0xE0, 0x0F, 3, 0x800 }, { 0xF8, 0xF0, 0x07, 4, 0x10000 } };
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if ((lead & f.mask) == f.pattern)
            form = &f;
    if (!form)
        return 0;
    const std::size_t length = form->length;
    const char32_t smallest = form->smallest;
    char32_t value = lead & form->valueBits;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte))
            return 0;
        value = (value << 6) | (byte & 0x3Fu);
    }
    // C0 80 decodes to 0, below the 0x80 a two-byte form needs, so it is refused as overlong.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

bool prints(char32_t codePoint)
{
    return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0);
}

}

std::string printableCharacters(std::string_view typed)
{
    std::string kept;
    std::size_t i = 0;
    while (i < typed.size()) {
        char32_t codePoint = 0;
        const std::size_t length = decodeOne(typed.substr(i), codePoint);
        if (length == 0) {
            // Skips one byte only, so a good character right after a broken one survives: E2 41
            // still yields "A".
            ++i;
            continue;
        }
        if (prints(codePoint))
            kept.append(typed.substr(i, length));
        i += length;
    }
    return kept;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::string withTyped(std::string_view text, std::string_view typed, std::size_t limit)
{
    std::string result(text);
    const std::string kept = printableCharacters(typed);
    std::size_t count = characterCount(result);
    for (std::size_t i = 0; i < kept.size();) {
        std::size_t length = 1;
        while (i + length < kept.size() && isContinuation(static_cast<unsigned char>(kept[i + length])))
            ++length;
        // Tested before appending, so text already over the limit gains nothing but is not cut.
        if (limit != 0 && count >= limit)
            break;
        result.append(kept, i, length);
        ++count;
        i += length;
    }
    return result;
}

std::string withoutLastCharacter(std::string_view text)
{
    std::size_t end = text.size();
    // Stops just after the lead byte, which the final end - 1 removes too: "aé" has 3 bytes, end
    // falls to 2, and "a" remains.
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(0, end > 0 ? end - 1 : 0));
}

}
