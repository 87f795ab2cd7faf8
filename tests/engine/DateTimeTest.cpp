/*
 * Checks the calendar arithmetic under DateTime and TimeSpan: turning parts into ticks of 100 ns
 * and back, moving through time, and measuring the distance between two values. Creating a
 * DateTime from parts or ticks outside the years 1 to 9999 fails with a message, while arithmetic
 * that would leave that range stops at its nearest end. Expected ticks are written as literals, so
 * that an error made the same way in both directions cannot hide. Comparison ignores the kind, so
 * the tests read kind() wherever it matters.
 */
#include "engine/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// Calls value() unchecked, so it is only for parts known to be valid. The time defaults to
// midnight, which lets the arithmetic tests name plain days.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
    DateTimeKind kind = DateTimeKind::Unspecified)
{
    return DateTime::fromParts({ year, month, day, hour, minute, second }, kind).value();
}

}

// Tick counts worked out by hand: days since 0001-01-01 times 864,000,000,000 ticks, plus the time of day.
// 1970-01-01 is day 719,162; 2026-12-22 is 20,809 days after it, day 739,971.
TEST(DateTimeTest, TicksOfKnownDates)
{
    struct Case {
        CalendarParts parts;
        std::int64_t ticks;
    };
    // Traced for the leap day: 730,178 days times 864,000,000,000, plus 432,000,000,000 for noon,
    // is 630,874,224,000,000,000. The last row is 9,999,999 ticks short of MaxTicks, because parts
    // stop at whole seconds.
    const Case cases[] = {
        { { 1, 1, 1, 0, 0, 0 }, 0 },
        { { 1, 1, 2, 0, 0, 0 }, 864'000'000'000 },
        { { 1970, 1, 1, 0, 0, 0 }, 621'355'968'000'000'000 },
        { { 2000, 2, 29, 12, 0, 0 }, 630'874'224'000'000'000 },
        { { 2026, 12, 22, 23, 28, 52 }, 639'335'789'320'000'000 },
        { { 9999, 12, 31, 23, 59, 59 }, 3'155'378'975'990'000'000 },
    };
    for (const Case& c : cases) {
        const DateTime value = DateTime::fromParts(c.parts).value();
        EXPECT_EQ(value.ticks(), c.ticks) << c.parts.year << "-" << c.parts.month << "-" << c.parts.day;
        const CalendarParts back = value.parts();
        EXPECT_EQ(back.year, c.parts.year);
        EXPECT_EQ(back.month, c.parts.month);
        EXPECT_EQ(back.day, c.parts.day);
        EXPECT_EQ(back.hour, c.parts.hour);
        EXPECT_EQ(back.minute, c.parts.minute);
        EXPECT_EQ(back.second, c.parts.second);
    }
}

TEST(DateTimeTest, RejectsPartsOutsideTheCalendarNamingThePart)
{
    struct Case {
        CalendarParts parts;
        const char* error;
    };
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and is
    // accepted after the loop. Numbers that do not fit the padding, such as 10000 and -1, are
    // still printed in full.
    const Case cases[] = {
        { { 0, 1, 1, 0, 0, 0 }, "0000-01-01 00:00:00 is not a date: year 0" },
        { { 10000, 1, 1, 0, 0, 0 }, "10000-01-01 00:00:00 is not a date: year 10000" },
        { { 2025, 0, 1, 0, 0, 0 }, "2025-00-01 00:00:00 is not a date: month 0" },
        { { 2025, 13, 1, 0, 0, 0 }, "2025-13-01 00:00:00 is not a date: month 13" },
        { { 2025, 2, 29, 0, 0, 0 }, "2025-02-29 00:00:00 is not a date: day 29 (2025-02 has 28 days)" },
        { { 1900, 2, 29, 0, 0, 0 }, "1900-02-29 00:00:00 is not a date: day 29 (1900-02 has 28 days)" },
        { { 2025, 4, 31, 0, 0, 0 }, "2025-04-31 00:00:00 is not a date: day 31 (2025-04 has 30 days)" },
        { { 2025, 1, 0, 0, 0, 0 }, "2025-01-00 00:00:00 is not a date: day 0 (2025-01 has 31 days)" },
        { { 2025, 1, 1, 24, 0, 0 }, "2025-01-01 24:00:00 is not a date: hour 24" },
        { { 2025, 1, 1, 0, 60, 0 }, "2025-01-01 00:60:00 is not a date: minute 60" },
        { { 2025, 1, 1, 0, 0, 60 }, "2025-01-01 00:00:60 is not a date: second 60" },
        { { 2025, 1, 1, -1, 0, 0 }, "2025-01-01 -1:00:00 is not a date: hour -1" },
    };
    for (const Case& c : cases) {
        const auto value = DateTime::fromParts(c.parts);
        ASSERT_FALSE(value) << c.error;
        EXPECT_EQ(value.error(), c.error);
    }
    EXPECT_TRUE(DateTime::fromParts({ 2000, 2, 29, 0, 0, 0 }));
    EXPECT_TRUE(DateTime::fromParts({ 2024, 2, 29, 23, 59, 59 }));
}

TEST(DateTimeTest, TicksOutsideTheCalendarAreRefusedNamingThem)
{
    struct Case {
        std::int64_t ticks;
        const char* error;
    };
    // MaxTicks is itself a valid value, so the first refused count above is MaxTicks + 1, which
    // would be midnight of 10000-01-01.
    const Case cases[] = {
        { -1, "ticks -1 are outside 0001-01-01 to 9999-12-31" },
        { -5, "ticks -5 are outside 0001-01-01 to 9999-12-31" },
        { DateTime::MaxTicks + 1, "ticks 3155378976000000000 are outside 0001-01-01 to 9999-12-31" },
        { std::numeric_limits<std::int64_t>::min(), "ticks -9223372036854775808 are outside 0001-01-01 to 9999-12-31" },
    };
    for (const Case& c : cases) {
        const auto value = DateTime::fromTicks(c.ticks);
        ASSERT_FALSE(value) << c.ticks;
        EXPECT_EQ(value.error(), c.error);
    }
    // Both ends belong to the range. The zero is spelled as std::int64_t because a braced list in
    // a for loop needs one element type, and a plain 0 would be an int.
    for (const std::int64_t ticks : { std::int64_t { 0 }, DateTime::MaxTicks }) {
        const auto value = DateTime::fromTicks(ticks, DateTimeKind::Utc);
        ASSERT_TRUE(value) << ticks;
        EXPECT_EQ(value->ticks(), ticks);
        EXPECT_EQ(value->kind(), DateTimeKind::Utc);
    }
}

TEST(DateTimeTest, CalendarArithmeticCrossesMonthsYearsAndLeapDays)
{
    // The same two hours from 23:00 on 28 February land on the 29th in 2024 and on 1 March in
    // 2023.
    EXPECT_EQ(at(2024, 2, 28, 23).addHours(2), at(2024, 2, 29, 1));
    EXPECT_EQ(at(2023, 2, 28, 23).addHours(2), at(2023, 3, 1, 1));
    EXPECT_EQ(at(2025, 12, 31, 23, 59, 59).addSeconds(1), at(2026, 1, 1));
    EXPECT_EQ(at(2026, 3, 1).addDays(-1), at(2026, 2, 28));
    EXPECT_EQ(at(2026, 1, 1).addMinutes(4320), at(2026, 1, 4));
    EXPECT_EQ(at(2026, 1, 1).addDays(365), at(2027, 1, 1));
    // Fractional amounts count: half a second is 5,000,000 ticks, not rounded to a whole second.
    EXPECT_EQ(at(2026, 1, 1).addSeconds(0.5).ticks() - at(2026, 1, 1).ticks(), 5'000'000);
}

TEST(DateTimeTest, ArithmeticKeepsTheKindAndSaturatesAtTheEnds)
{
    EXPECT_EQ(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Local).addDays(1).kind(), DateTimeKind::Local);
    EXPECT_EQ(at(1, 1, 1).addSeconds(-1).ticks(), 0);
    EXPECT_EQ(at(9999, 12, 31).addDays(2).ticks(), DateTime::MaxTicks);
    // 1e300 days do not fit in 64 bits, and converting such a double to an integer is undefined in
    // C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(at(2026, 1, 1).addDays(1e300).ticks(), DateTime::MaxTicks);
}

TEST(DateTimeTest, DifferencesInSecondsAndWholeDays)
{
    const DateTime start = at(2026, 5, 1, 12);
    // The result is the second argument minus the first, so it is positive when the second is
    // later.
    EXPECT_DOUBLE_EQ(secondsBetween(start, start.addHours(2)), 7200.0);
    EXPECT_DOUBLE_EQ(secondsBetween(start.addHours(2), start), -7200.0);
    // 71 hours are two days and 23 hours, and the unfinished day is dropped.
    EXPECT_EQ(wholeDaysBetween(start, start.addHours(71)), 2);
    EXPECT_EQ(wholeDaysBetween(start, start.addHours(72)), 3);
    // Whole days count toward zero, the way a countdown reads them.
    EXPECT_EQ(wholeDaysBetween(start.addHours(47), start), -1);
}

TEST(DateTimeTest, SpanComponentsAndTotals)
{
    // The span is 1 day 03:04:05. hours() is what remains after whole days, 3, while wholeHours()
    // counts the days in: 24 + 3 = 27.
    const TimeSpan span = at(2026, 1, 2, 3, 4, 5) - at(2026, 1, 1);
    EXPECT_EQ(span.days(), 1);
    EXPECT_EQ(span.hours(), 3);
    EXPECT_EQ(span.minutes(), 4);
    EXPECT_EQ(span.seconds(), 5);
    EXPECT_EQ(span.wholeHours(), 27);
    EXPECT_DOUBLE_EQ(span.totalHours(), 27.0 + 4.0 / 60 + 5.0 / 3600);
    const TimeSpan negative = TimeSpan::fromSeconds(-90);
    // -90 s splits into -1 minute and -30 seconds. Both parts carry the sign, so they add up to
    // the span again; rounding down would give -2 and +30.
    EXPECT_EQ(negative.minutes(), -1);
    EXPECT_EQ(negative.seconds(), -30);
}

TEST(DateTimeTest, ComparisonLooksAtTicksOnly)
{
    // Equal ticks compare equal even when the kinds mean different instants, so convert values to
    // one kind before comparing them as moments.
    EXPECT_EQ(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), at(2026, 1, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_LT(at(2026, 1, 1), at(2026, 1, 1, 0, 0, 1));
}
