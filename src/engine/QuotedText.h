// QuotedText: a text from outside (a stored value, a file, an answer) as an error or a log line quotes it.
//
// Between double quotes, at most kQuotedLength bytes of it (then "..."), with every control character, quote
// and backslash written as an escape (\n, \t, \", \\, \xNN). A damaged save can hold anything, and a line break
// in it must not start a log line of its own nor a quote end the quoted text early.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedLength = 120;

std::string quotedText(std::string_view text);

}
