/*
 * Walks the first kQuotedLength bytes once, escaping as it goes, so the result can be longer than
 * that limit.
 */
#include "QuotedText.h"

#include <fmt/format.h>

namespace engine {

std::string quotedText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text.substr(0, kQuotedLength)) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not negative and taken for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    if (text.size() > kQuotedLength)
        out += "...";
    return out + "\"";
}

}
