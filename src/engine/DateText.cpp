/*
 * Converts DateTime values to and from plain date text and a packed 64-bit number, whose text form
 * is that number in decimal. Plain text is checked against a fixed pattern, then against the
 * calendar, before a value is built. Both packed readers go through unpackTicks and add their own
 * wording to its error. Local values need the Clock in both directions, because the packed form
 * holds their UTC instant.
 */
#include "DateText.h"
#include "QuotedText.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t UtcFlag = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t LocalFlag = 0x8000'0000'0000'0000ull;
// The 62-bit tick field wraps: a local value within a day of year 1 whose UTC instant lies before 0001-01-01
// is stored as that many ticks below this ceiling.
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000;

// Only called on places the pattern check has seen to be digits.
int readDigits(std::string_view text, std::size_t at, std::size_t count)
{
    // Reading two digits at 5 in "2026-12-22 23:28:52" goes 1, then 1 * 10 + 2 = 12.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string quoted(std::string_view text)
{
    return quotedText(text);
}

// The instant a packed value holds; its error names the ticks only, so each reader can say where they came from.
Result<DateTime> unpackTicks(std::int64_t packed, const Clock& clock)
{
    const auto bits = static_cast<std::uint64_t>(packed);
    auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    // The local bit is tested before the UTC bit, which is why a value with both set reads as
    // local.
    if ((bits & LocalFlag) == 0)
        return DateTime::fromTicks(ticks, (bits & UtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    // Undoes the wrap made by packDateTime: a field one hour below the ceiling becomes minus one
    // hour, and a clock offset of plus one hour then brings it to 0001-01-01 00:00:00.
    if (ticks > TicksCeiling - TimeSpan::TicksPerDay)
        ticks -= TicksCeiling;
    // A DateTime cannot hold negative ticks, so the offset is looked up at the nearest instant it
    // can hold. The sum below still uses the unclamped ticks, and fromTicks refuses it if it falls
    // outside the calendar.
    const DateTime instant = DateTime::fromTicks(std::max<std::int64_t>(ticks, 0)).valueOr(DateTime {});
    const std::int64_t localTicks = ticks + clock.localOffsetAt(instant).ticks();
    return DateTime::fromTicks(localTicks, DateTimeKind::Local);
}

}

std::string toDateText(DateTime value)
{
    const CalendarParts p = value.parts();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute, p.second);
}

Result<DateTime> parseDateText(std::string_view text, DateTimeKind kind)
{
    // Fields at fixed places: yyyy-MM-dd HH:mm:ss
    static constexpr std::string_view pattern = "0000-00-00 00:00:00";
    // The length is compared first, so the loop can index text by the pattern's positions.
    bool matches = text.size() == pattern.size();
    for (std::size_t i = 0; matches && i < pattern.size(); ++i)
        matches = pattern[i] == '0' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
    if (!matches)
        return Error { quoted(text) + " is not date text (yyyy-MM-dd HH:mm:ss)" };
    const CalendarParts parts { readDigits(text, 0, 4), readDigits(text, 5, 2), readDigits(text, 8, 2),
        readDigits(text, 11, 2), readDigits(text, 14, 2), readDigits(text, 17, 2) };
    // The pattern lets "2026-02-30 10:00:00" through and this check refuses it. It runs ahead of
    // fromParts so that the error quotes the caller's own text.
    if (auto checked = DateTime::checkParts(parts); !checked)
        return Error { quoted(text) + " is not a date: " + checked.error() };
    return DateTime::fromParts(parts, kind);
}

std::int64_t packDateTime(DateTime value, const Clock& clock)
{
    switch (value.kind()) {
    case DateTimeKind::Local: {
        // Subtracts raw ticks because the result may lie before year 1: 00:30 on 0001-01-01 at an
        // offset of plus one hour is minus 30 minutes, which the next step wraps below the
        // ceiling.
        std::int64_t utcTicks = value.ticks() - clock.localOffsetAt(clock.toUtc(value)).ticks();
        if (utcTicks < 0)
            utcTicks += TicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | LocalFlag);
    }
    case DateTimeKind::Utc:
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(value.ticks()) | UtcFlag);
    case DateTimeKind::Unspecified:
        break;
    }
    return value.ticks();
}

Result<DateTime> unpackDateTime(std::int64_t packed, const Clock& clock)
{
    auto value = unpackTicks(packed, clock);
    if (!value)
        return Error { fmt::format("{} is not a packed date: {}", packed, value.error()) };
    return value;
}

std::string toPackedDateText(DateTime value, const Clock& clock)
{
    return std::to_string(packDateTime(value, clock));
}

Result<DateTime> parsePackedDateText(std::string_view text, const Clock& clock)
{
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, packed);
    // Digits too many for 64 bits are still a whole number, so they get their own message before
    // the general one.
    if (error == std::errc::result_out_of_range)
        return Error { quoted(text) + " is not a packed date: the number does not fit in 64 bits" };
    // Comparing stop with end refuses trailing characters, such as the blank in "12 ".
    if (text.empty() || error != std::errc {} || stop != end)
        return Error { quoted(text) + " is not a packed date (a whole number)" };
    auto value = unpackTicks(packed, clock);
    if (!value)
        return Error { quoted(text) + " is not a packed date: " + value.error() };
    return value;
}

}
