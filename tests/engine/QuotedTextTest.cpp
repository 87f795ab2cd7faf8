// Outside text as errors and log lines quote it: escaped so that it cannot end the quote or the line.
#include "engine/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

TEST(QuotedText, EscapesWhatCouldBreakTheLineAndCutsLongText)
{
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        { "", "\"\"" },
        { "2026-12-22 23:28:52", "\"2026-12-22 23:28:52\"" },
        { "a\nb\tc\rd", "\"a\\nb\\tc\\x0dd\"" },
        { std::string("nul\0x", 5), "\"nul\\x00x\"" },
        { "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\"" },
        { "\x7f", "\"\\x7f\"" },
        // Bytes past ASCII (a player's name in UTF-8) are kept as they are.
        { "caf\xc3\xa9", "\"caf\xc3\xa9\"" },
        { std::string(engine::kQuotedLength, 'x'), "\"" + std::string(engine::kQuotedLength, 'x') + "\"" },
        { std::string(engine::kQuotedLength + 1, 'x'), "\"" + std::string(engine::kQuotedLength, 'x') + "...\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::quotedText(c.text), c.quoted) << c.quoted;
}
