/*
 * Counts open brackets in one pass without recursion, stopping at the first one past the limit.
 */
#include "JsonNesting.h"

namespace engine {

bool jsonNestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (char c : text) {
        if (inText) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        if (depth > limit)
            return true;
    }
    return false;
}

}
