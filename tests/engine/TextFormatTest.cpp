// Composite formatting of the game's fixed texts.
#include "engine/TextFormat.h"

#include <gtest/gtest.h>

using engine::format;

namespace {

// One table pairs results of format() with the expected texts, covering hole order, number
// patterns, escaped braces and holes that cannot be filled, which stay as written.
TEST(TextFormat, FillsNumberedHolesWithTheirPatterns)
{
    struct Case {
        std::string got;
        const char* expected;
    };
    // Pattern widths are minimums: 123 through 00 stays whole, and D3 counts digits without the
    // sign, giving -007. The tie 2.25 goes to 2.2, while 2.6 becomes 03.
    const Case cases[] = {
        { format("{0}", 42), "42" },
        { format("{1} then {0}", "a", "b"), "b then a" },
        { format("{0:00}:{1:00}", 5, 7), "05:07" },
        { format("{0:00}", 123), "123" },
        { format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 30), "01:02:30" },
        { format("{0:00}", 2.6), "03" },
        { format("{0:0.00}", 3.14159), "3.14" },
        { format("{0:F1}", 2.25f), "2.2" },
        { format("{0:N0}", 1234.4), "1234" },
        { format("{0}", true), "True" },
        { format("{0}", 0.5f), "0.5" },
        { format("{{literal}} {0}", 1), "{literal} 1" },
        { format("missing {3}", 1), "missing {3}" },
        { format("open {0", 1), "open {0" },
        { format("{0:D3}", -7), "-007" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

}
