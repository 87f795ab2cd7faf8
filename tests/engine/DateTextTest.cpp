/*
 * Checks two ways of storing a date as text: a readable fixed pattern, and a signed 64-bit number
 * that packs the ticks together with the kind. The pattern holds no kind, so the reader names it,
 * and it drops fractions of a second. The packed form keeps both, and needs a clock because local
 * values are stored as UTC instants. Each form is tested for known texts, for reading back what it
 * wrote and for refusing malformed input.
 */
#include "engine/DateText.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

DateTime at(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind = DateTimeKind::Unspecified)
{
    return DateTime::fromParts({ year, month, day, hour, minute, second }, kind).value();
}

// 2026-12-22 23:28:52 UTC is 639,335,789,320,000,000 ticks (day 739,971 since 0001-01-01, plus 84,532 s).
constexpr std::int64_t KnownTicks = 639'335'789'320'000'000;

}

TEST(DateTextTest, WritesTheFixedPattern)
{
    EXPECT_EQ(toDateText(at(2026, 12, 22, 23, 28, 52)), "2026-12-22 23:28:52");
    // The first and last seconds of the calendar; year 1 is padded to four digits, so the text
    // keeps its width of 19 characters.
    EXPECT_EQ(toDateText(at(1, 1, 1, 0, 0, 0)), "0001-01-01 00:00:00");
    EXPECT_EQ(toDateText(at(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
    // Fractions of a second are dropped, never rounded up into the next second.
    EXPECT_EQ(toDateText(at(2026, 1, 1, 0, 0, 59).addSeconds(0.9999)), "2026-01-01 00:00:59");
}

TEST(DateTextTest, ReadsBackWhatItWrote)
{
    const DateTime values[] = {
        at(2026, 12, 22, 23, 28, 52), at(2024, 2, 29, 0, 0, 0), at(1, 1, 1, 0, 0, 0), at(9999, 12, 31, 23, 59, 59),
        at(1999, 12, 31, 12, 5, 9),
    };
    for (const DateTime& value : values) {
        const auto back = parseDateText(toDateText(value));
        ASSERT_TRUE(back) << toDateText(value);
        EXPECT_EQ(back->ticks(), value.ticks());
    }
    // 08:00:00 plus 12.75 s is written as 08:00:12, so what comes back equals the truncated value
    // and not the original.
    const DateTime withFraction = at(2026, 6, 1, 8, 0, 0).addSeconds(12.75);
    EXPECT_EQ(parseDateText(toDateText(withFraction)), withFraction.truncatedToSeconds());
}

TEST(DateTextTest, ParsedValueCarriesTheKindTheReaderNames)
{
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52")->kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52", DateTimeKind::Utc)->kind(), DateTimeKind::Utc);
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52", DateTimeKind::Local)->kind(), DateTimeKind::Local);
}

// The cases cover wrong length, wrong separators, fields out of range and stray characters. 2026
// is not a leap year, so 29 February is refused. "+026" and "-026" keep the full width, so a
// length check alone would let them through.
TEST(DateTextTest, MalformedTextFailsCleanly)
{
    const char* const malformed[] = {
        "",
        "2026-12-22",
        "2026-12-22 23:28",
        "2026-12-22 23:28:5",
        "2026-12-22 23:28:521",
        " 2026-12-22 23:28:52",
        "2026-12-22 23:28:52 ",
        "2026-12-22T23:28:52",
        "2026/12/22 23:28:52",
        "2026-12-22 23.28.52",
        "12/22/2026 23:28:52",
        "2026-13-22 23:28:52",
        "2026-00-22 23:28:52",
        "2026-02-29 00:00:00",
        "2026-04-31 00:00:00",
        "2026-12-00 00:00:00",
        "2026-12-22 24:00:00",
        "2026-12-22 23:60:00",
        "2026-12-22 23:28:60",
        "0000-01-01 00:00:00",
        "2026-1a-22 23:28:52",
        "+026-12-22 23:28:52",
        "-026-12-22 23:28:52",
        "2026-12-22 23:28:52Z",
        "2026-12-22 23:28:52.5",
        "639335789320000000",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(parseDateText(text)) << '"' << text << '"';
    // The explicit length of 19 keeps the NUL in the string; without it the text would end at 18
    // characters and be refused for its length alone.
    const std::string withNul("2026-12-22 23:28:5\0", 19);
    EXPECT_FALSE(parseDateText(withNul));
}

TEST(PackedDateTextTest, KnownValues)
{
    // The two-hour offset is what matters here: local 01:28:52 on the 23rd is 23:28:52 UTC on the
    // 22nd, the instant of KnownTicks, and local 02:00 on 1970-01-01 is midnight UTC.
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    struct Case {
        DateTime value;
        const char* text;
    };
    // Unspecified keeps the bare ticks; UTC adds bit 62 (2^62 = 4,611,686,018,427,387,904); a local value is
    // packed as its UTC instant with bit 63 set, which in signed 64 bits is ticks - 2^63
    // = 639,335,789,320,000,000 - 9,223,372,036,854,775,808.
    const Case cases[] = {
        { DateTime::fromTicks(KnownTicks).value(), "639335789320000000" },
        { DateTime::fromTicks(KnownTicks, DateTimeKind::Utc).value(), "5251021807747387904" },
        { at(2026, 12, 23, 1, 28, 52, DateTimeKind::Local), "-8584036247534775808" },
        { at(1, 1, 1, 0, 0, 0), "0" },
        { at(1970, 1, 1, 2, 0, 0, DateTimeKind::Local), "-8602016068854775808" },
    };
    // Ticks and kind are compared apart, because two dates of different kinds can compare equal.
    for (const Case& c : cases) {
        EXPECT_EQ(toPackedDateText(c.value, clock), c.text);
        const auto back = parsePackedDateText(c.text, clock);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ticks(), c.value.ticks()) << c.text;
        EXPECT_EQ(back->kind(), c.value.kind()) << c.text;
    }
}

// The writer at +02:00 stores 01:28:52 as 23:28:52 UTC; the reader at -05:00 turns that into
// 18:28:52 on the 22nd. The instant is kept, not the digits on the writer's clock.
TEST(PackedDateTextTest, LocalValueReadsAsTheLocalTimeOfTheSameInstantInTheReadersZone)
{
    const ManualClock writer(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    const ManualClock reader(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(-5));
    const std::string text = toPackedDateText(at(2026, 12, 23, 1, 28, 52, DateTimeKind::Local), writer);
    ASSERT_EQ(text, "-8584036247534775808");
    const auto back = parsePackedDateText(text, reader);
    ASSERT_TRUE(back);
    // The expected value is of unspecified kind, so this compares the time alone and the kind
    // needs its own check.
    EXPECT_EQ(*back, at(2026, 12, 22, 18, 28, 52));
    EXPECT_EQ(back->kind(), DateTimeKind::Local);
    // Both kinds of marked value in the top bits read as local.
    const auto alsoLocal = parsePackedDateText(std::to_string(static_cast<std::int64_t>(0xC000'0000'0000'0000ull | KnownTicks)), reader);
    ASSERT_TRUE(alsoLocal);
    // With bits 62 and 63 both set the value is still a local one, so it gives the same result as
    // the text above.
    EXPECT_EQ(*alsoLocal, at(2026, 12, 22, 18, 28, 52));
}

// A tick is 100 ns. Comparing ticks makes the loss of even one fail, where the fixed pattern would
// drop the whole fraction.
TEST(PackedDateTextTest, KeepsFractionsOfASecond)
{
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(9));
    const DateTime now = clock.localNow().addSeconds(0.1234567);
    EXPECT_EQ(parsePackedDateText(toPackedDateText(now, clock), clock)->ticks(), now.ticks());
}

TEST(PackedDateTextTest, LocalTimeJustAfterYearOneWrapsAndReadsBack)
{
    // Local 0001-01-01 01:00 at +02:00 is an instant one hour before the calendar starts.
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    // 01:00 less two hours is -36,000,000,000 ticks, which no date can hold, so reading has to
    // undo the wrap before it adds the offset back.
    const DateTime early = at(1, 1, 1, 1, 0, 0, DateTimeKind::Local);
    const auto back = parsePackedDateText(toPackedDateText(early, clock), clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, early);
}

// The two 19-digit numbers ending in 808 and 809 lie one step outside the signed 64-bit range at
// either end. 3155378976000000000 is one tick past the last one in year 9999, and
// 7767064994427387904 is that same count with bit 62 added, so the limit has to be checked after
// the kind bits are taken off.
TEST(PackedDateTextTest, MalformedTextFailsCleanly)
{
    const ManualClock clock;
    const char* const malformed[] = {
        "", " 1", "1 ", "+1", "1.0", "0x10", "12a", "--1", "-", "9223372036854775808", "-9223372036854775809",
        "2026-12-22 23:28:52",
        // Ticks beyond 9999-12-31 in an unspecified or UTC value.
        "3155378976000000000", "7767064994427387904",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(parsePackedDateText(text, clock)) << '"' << text << '"';
}
