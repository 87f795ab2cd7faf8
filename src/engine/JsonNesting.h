// JsonNesting: how deep a JSON text's objects and arrays nest, read from the text alone.
//
// JSON parsers recurse once per level of nesting, so a hostile text of a few kilobytes of '[' can exhaust the
// stack before the parser reports anything. Readers of outside JSON ask this first and refuse a text nested
// past their limit; brackets inside strings (escapes included) do not count.
#pragma once

#include <string_view>

namespace engine {

bool jsonNestsDeeperThan(std::string_view text, int limit);

}
