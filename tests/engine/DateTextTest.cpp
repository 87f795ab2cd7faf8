/*
 * Pins down two ways of keeping a DateTime as text: a readable pattern of whole seconds, and a
 * packed decimal number that holds ticks and kind in one signed 64-bit value. The readable form
 * drops fractions and carries no kind, so the reader supplies one; the packed form keeps both.
 * Packing and unpacking take a clock because a local value is stored as its UTC instant and turned
 * back with the reader's offset. The tests write a value, read it back, and compare ticks and kind
 * separately. For bad input they compare the whole error message, so a change of wording fails
 * here too.
 */
#include "engine/DateText.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Takes value() without looking at the result first, so the parts must form a real date; tests of
// refused dates go through the parsers instead. The kind only labels the value: the same parts
// give the same ticks whichever kind is passed.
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
    // The earliest date shows the zero padding: year 1 must come out as four digits, or the text
    // would not match the pattern the parser accepts.
    EXPECT_EQ(toDateText(at(1, 1, 1, 0, 0, 0)), "0001-01-01 00:00:00");
    EXPECT_EQ(toDateText(at(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
    // Fractions of a second are dropped, never rounded up into the next second.
    EXPECT_EQ(toDateText(at(2026, 1, 1, 0, 0, 59).addSeconds(0.9999)), "2026-01-01 00:00:59");
}

TEST(DateTextTest, ReadsBackWhatItWrote)
{
    // A leap day and both ends of the calendar are here because a slip in the day count shows
    // there first. All five are whole seconds, so their ticks must come back exactly.
    const DateTime values[] = {
        at(2026, 12, 22, 23, 28, 52), at(2024, 2, 29, 0, 0, 0), at(1, 1, 1, 0, 0, 0), at(9999, 12, 31, 23, 59, 59),
        at(1999, 12, 31, 12, 5, 9),
    };
    for (const DateTime& value : values) {
        const auto back = parseDateText(toDateText(value));
        // Has to be an ASSERT: the next line dereferences the result, which holds no value if the
        // parse failed.
        ASSERT_TRUE(back) << toDateText(value);
        EXPECT_EQ(back->ticks(), value.ticks());
    }
    // 08:00:00 plus 12.75 s is written as 08:00:12, so the text cannot give back the original
    // ticks. What comes back equals the value cut to whole seconds, which is the most this form
    // promises.
    const DateTime withFraction = at(2026, 6, 1, 8, 0, 0).addSeconds(12.75);
    EXPECT_EQ(parseDateText(toDateText(withFraction)).value(), withFraction.truncatedToSeconds());
}

TEST(DateTextTest, ParsedValueCarriesTheKindTheReaderNames)
{
    // The text has no zone mark, and a trailing Z is refused, so the kind comes from the second
    // argument alone and is Unspecified when that is left out. The digits are not shifted to suit
    // the kind.
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52")->kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52", DateTimeKind::Utc)->kind(), DateTimeKind::Utc);
    EXPECT_EQ(parseDateText("2026-12-22 23:28:52", DateTimeKind::Local)->kind(), DateTimeKind::Local);
}

// Each refusal quotes the text and says what was wrong: a warning puts it after the key the text came from.
TEST(DateTextTest, MalformedTextFailsSayingWhatWasWrong)
{
    // The fields are std::string and not const char* because one case holds a NUL byte, at which a
    // C string would end.
    struct Case {
        std::string text;
        std::string error;
    };
    // The length is given because building from the literal alone would stop at the NUL. With it
    // the text is 18 visible characters plus the NUL, 19 in all, the same length as valid date
    // text, so a check of length alone would let it through.
    const std::string withNul("2026-12-22 23:28:5\0", 19);
    // The two kinds of message show the order of checks: text that misses the pattern is refused
    // before any number is judged, and only text of the right shape gets a message naming a part.
    // A wrong day also reports the length of its month, which needs a valid year and month, so
    // those are judged before the day.
    const Case cases[] = {
        // Not the pattern.
        { "", "\"\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "abc", "\"abc\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22", "\"2026-12-22\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28", "\"2026-12-22 23:28\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28:5", "\"2026-12-22 23:28:5\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28:521", "\"2026-12-22 23:28:521\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { " 2026-12-22 23:28:52", "\" 2026-12-22 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28:52 ", "\"2026-12-22 23:28:52 \" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22T23:28:52", "\"2026-12-22T23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026/12/22 23:28:52", "\"2026/12/22 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23.28.52", "\"2026-12-22 23.28.52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "12/22/2026 23:28:52", "\"12/22/2026 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-1a-22 23:28:52", "\"2026-1a-22 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "+026-12-22 23:28:52", "\"+026-12-22 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "-026-12-22 23:28:52", "\"-026-12-22 23:28:52\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28:52Z", "\"2026-12-22 23:28:52Z\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22 23:28:52.5", "\"2026-12-22 23:28:52.5\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "639335789320000000", "\"639335789320000000\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        // Control characters are escaped, so a damaged value cannot forge a log line of its own.
        { withNul, "\"2026-12-22 23:28:5\\x00\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        { "2026-12-22\n[warn] forged", "\"2026-12-22\\n[warn] forged\" is not date text (yyyy-MM-dd HH:mm:ss)" },
        // The pattern, but no day of the calendar.
        { "2026-13-22 23:28:52", "\"2026-13-22 23:28:52\" is not a date: month 13" },
        { "2026-00-22 23:28:52", "\"2026-00-22 23:28:52\" is not a date: month 0" },
        { "2026-02-29 00:00:00", "\"2026-02-29 00:00:00\" is not a date: day 29 (2026-02 has 28 days)" },
        { "2026-04-31 00:00:00", "\"2026-04-31 00:00:00\" is not a date: day 31 (2026-04 has 30 days)" },
        { "2026-12-00 00:00:00", "\"2026-12-00 00:00:00\" is not a date: day 0 (2026-12 has 31 days)" },
        { "2026-12-22 24:00:00", "\"2026-12-22 24:00:00\" is not a date: hour 24" },
        { "2026-12-22 23:60:00", "\"2026-12-22 23:60:00\" is not a date: minute 60" },
        { "2026-12-22 23:28:60", "\"2026-12-22 23:28:60\" is not a date: second 60" },
        { "0000-01-01 00:00:00", "\"0000-01-01 00:00:00\" is not a date: year 0" },
        // The first wrong part is the one named.
        { "2026-13-45 99:99:99", "\"2026-13-45 99:99:99\" is not a date: month 13" },
    };
    for (const Case& c : cases) {
        const auto parsed = parseDateText(c.text);
        ASSERT_FALSE(parsed) << '"' << c.text << '"';
        EXPECT_EQ(parsed.error(), c.error);
    }
}

TEST(PackedDateTextTest, KnownValues)
{
    // The offset of two hours is what links the local cases to the others: local 2026-12-23
    // 01:28:52 is 23:28:52 UTC on the 22nd, which is KnownTicks. Likewise local 1970-01-01 02:00
    // is midnight UTC, 621,355,968,000,000,000 ticks, before bit 63 is set.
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
    for (const Case& c : cases) {
        EXPECT_EQ(toPackedDateText(c.value, clock), c.text);
        const auto back = parsePackedDateText(c.text, clock);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ticks(), c.value.ticks()) << c.text;
        // Kind needs its own check, since comparing two DateTime values looks at ticks only and
        // would not notice a lost kind.
        EXPECT_EQ(back->kind(), c.value.kind()) << c.text;
    }
}

TEST(PackedDateTextTest, LocalValueReadsAsTheLocalTimeOfTheSameInstantInTheReadersZone)
{
    // Writer and reader stand seven hours apart. 01:28:52 on the 23rd at +02:00 is 23:28:52 UTC on
    // the 22nd, and at -05:00 that reads as 18:28:52 on the 22nd.
    const ManualClock writer(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    const ManualClock reader(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(-5));
    const std::string text = toPackedDateText(at(2026, 12, 23, 1, 28, 52, DateTimeKind::Local), writer);
    ASSERT_EQ(text, "-8584036247534775808");
    const auto back = parsePackedDateText(text, reader);
    ASSERT_TRUE(back);
    // The expected value is Unspecified, yet the comparison holds because equality ignores the
    // kind; the next line checks that part.
    EXPECT_EQ(*back, at(2026, 12, 22, 18, 28, 52));
    EXPECT_EQ(back->kind(), DateTimeKind::Local);
    // Both kinds of marked value in the top bits read as local.
    const auto alsoLocal = parsePackedDateText(std::to_string(static_cast<std::int64_t>(0xC000'0000'0000'0000ull | KnownTicks)), reader);
    // 0xC000000000000000 sets bits 63 and 62 together. Both must be removed before the rest is
    // taken as ticks: a bit 62 left in place would add 2^62 and push the value past the calendar's
    // end.
    ASSERT_TRUE(alsoLocal);
    EXPECT_EQ(*alsoLocal, at(2026, 12, 22, 18, 28, 52));
}

TEST(PackedDateTextTest, KeepsFractionsOfASecond)
{
    // An offset other than zero makes the value go through the conversion to UTC and back, which
    // must not cost a tick. Seven decimals reach down to single ticks, at 10,000,000 to the
    // second.
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(9));
    const DateTime now = clock.localNow().addSeconds(0.1234567);
    EXPECT_EQ(parsePackedDateText(toPackedDateText(now, clock), clock)->ticks(), now.ticks());
}

TEST(PackedDateTextTest, LocalTimeJustAfterYearOneWrapsAndReadsBack)
{
    // Local 0001-01-01 01:00 at +02:00 is an instant one hour before the calendar starts.
    const ManualClock clock(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    // In UTC this is -36,000,000,000 ticks, which DateTime::fromTicks would refuse. The value is
    // in range again, at 36,000,000,000, only once the reader has added its two hours, so the
    // range must be judged after the offset.
    const DateTime early = at(1, 1, 1, 1, 0, 0, DateTimeKind::Local);
    const auto back = parsePackedDateText(toPackedDateText(early, clock), clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, early);
}

TEST(PackedDateTextTest, MalformedTextFailsSayingWhatWasWrong)
{
    const ManualClock clock;
    struct Case {
        const char* text;
        const char* error;
    };
    // The two numbers that do not fit lie one past each end of a signed 64-bit integer. The three
    // beyond the calendar differ only in their kind bits: take off 2^62 from the second, or add
    // 2^63 to the third, and each leaves 3,155,378,976,000,000,000, one tick past the last.
    const Case cases[] = {
        { "", "\"\" is not a packed date (a whole number)" },
        { " 1", "\" 1\" is not a packed date (a whole number)" },
        { "1 ", "\"1 \" is not a packed date (a whole number)" },
        { "+1", "\"+1\" is not a packed date (a whole number)" },
        { "1.0", "\"1.0\" is not a packed date (a whole number)" },
        { "0x10", "\"0x10\" is not a packed date (a whole number)" },
        { "12a", "\"12a\" is not a packed date (a whole number)" },
        { "--1", "\"--1\" is not a packed date (a whole number)" },
        { "-", "\"-\" is not a packed date (a whole number)" },
        { "2026-12-22 23:28:52", "\"2026-12-22 23:28:52\" is not a packed date (a whole number)" },
        { "9223372036854775808", "\"9223372036854775808\" is not a packed date: the number does not fit in 64 bits" },
        { "-9223372036854775809", "\"-9223372036854775809\" is not a packed date: the number does not fit in 64 bits" },
        // Ticks beyond 9999-12-31 in an unspecified, a UTC and a local value.
        { "3155378976000000000",
            "\"3155378976000000000\" is not a packed date: ticks 3155378976000000000 are outside 0001-01-01 to 9999-12-31" },
        { "7767064994427387904",
            "\"7767064994427387904\" is not a packed date: ticks 3155378976000000000 are outside 0001-01-01 to 9999-12-31" },
        { "-6067993060854775808",
            "\"-6067993060854775808\" is not a packed date: ticks 3155378976000000000 are outside 0001-01-01 to 9999-12-31" },
    };
    for (const Case& c : cases) {
        const auto parsed = parsePackedDateText(c.text, clock);
        ASSERT_FALSE(parsed) << '"' << c.text << '"';
        EXPECT_EQ(parsed.error(), c.error);
    }
}

TEST(PackedDateTextTest, UnpackingNamesThePackedValue)
{
    // A local value an hour before the calendar ends, read in a zone two hours ahead of UTC.
    const ManualClock ahead(at(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc), TimeSpan::fromHours(2));
    // The ticks below the mark are 3,155,378,939,999,999,999. Two hours, 72,000,000,000 ticks,
    // bring them to 3,155,379,011,999,999,999, beyond MaxTicks, so the same packed number can be
    // refused in one zone and read in another.
    const std::int64_t lateLocal = static_cast<std::int64_t>(0x8000'0000'0000'0000ull | (DateTime::MaxTicks - TimeSpan::TicksPerHour));
    const auto late = unpackDateTime(lateLocal, ahead);
    ASSERT_FALSE(late);
    // The number stands without quotes here because unpackDateTime is given an integer and has no
    // text to quote. The ticks named are those after the offset was added.
    EXPECT_EQ(late.error(), std::to_string(lateLocal) + " is not a packed date: ticks 3155379011999999999 are outside 0001-01-01 to 9999-12-31");
    // A default ManualClock adds no offset, so the ticks come back as they were packed.
    const auto same = unpackDateTime(lateLocal, ManualClock {});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->ticks(), DateTime::MaxTicks - TimeSpan::TicksPerHour);
    EXPECT_EQ(same->kind(), DateTimeKind::Local);
}
