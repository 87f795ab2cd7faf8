// The nesting check that readers of outside JSON run before the parser.
#include "engine/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NestingCase {
    std::string text;
    int limit;
    bool tooDeep;
};

TEST(JsonNesting, CountsOnlyBracketsOutsideStrings)
{
    const NestingCase cases[] = {
        { "", 0, false },
        { "1", 0, false },
        { "[]", 0, true },
        { "[]", 1, false },
        { "[[]]", 1, true },
        { "{\"a\":[{}]}", 3, false },
        { "{\"a\":[{}]}", 2, true },
        // Siblings do not add up: depth falls back at each close.
        { "[[],[],[],[]]", 2, false },
        { "\"[[[[[[\"", 0, false },
        // An escaped quote does not end the string, so the brackets after it are still text.
        { "\"\\\"[[[[\"", 0, false },
        // An escaped backslash does end it: the brackets after the closing quote count.
        { "[\"\\\\\",[[]]]", 2, true },
        { std::string(10000, '['), 64, true },
        { std::string(64, '[') + std::string(64, ']'), 64, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + " limit " + std::to_string(c.limit));
        EXPECT_EQ(engine::jsonNestsDeeperThan(c.text, c.limit), c.tooDeep);
    }
}

}
