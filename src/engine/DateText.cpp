/*
 * Turns times into the two saved text forms and back. The readable form is checked in two passes,
 * separators first and digits second, before the calendar check. The packed form goes through a
 * 64-bit integer whose top bits carry the kind; for local values both directions ask the Clock for
 * an offset, so the result depends on the clock passed in.
 */
#include "DateText.h"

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

// Does no bounds check: the caller must have verified the length. Signs and blanks fail, as only
// the characters 0 to 9 pass.
std::optional<int> readDigits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}

std::string toDateText(DateTime value)
{
    const CalendarParts p = value.parts();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute, p.second);
}

std::optional<DateTime> parseDateText(std::string_view text, DateTimeKind kind)
{
    // Fields at fixed places: yyyy-MM-dd HH:mm:ss
    static constexpr std::string_view pattern = "0000-00-00 00:00:00";
    if (text.size() != pattern.size())
        return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '0' in the pattern marks a digit place, left for readDigits to check; the other
        // characters must match exactly.
        if (pattern[i] != '0' && text[i] != pattern[i])
            return std::nullopt;
    }
    const auto year = readDigits(text, 0, 4);
    const auto month = readDigits(text, 5, 2);
    const auto day = readDigits(text, 8, 2);
    const auto hour = readDigits(text, 11, 2);
    const auto minute = readDigits(text, 14, 2);
    const auto second = readDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return DateTime::fromParts({ *year, *month, *day, *hour, *minute, *second }, kind);
}

std::int64_t packDateTime(DateTime value, const Clock& clock)
{
    switch (value.kind()) {
    case DateTimeKind::Local: {
        // localOffsetAt reads its argument as UTC, so the local value is converted first; passing
        // it directly could pick the wrong offset near a daylight-saving change.
        std::int64_t utcTicks = value.ticks() - clock.localOffsetAt(clock.toUtc(value)).ticks();
        // With an offset of +2 h, 01:00 on the first day lies one hour below zero and is stored as
        // the ceiling minus one hour. Left negative, it would set the UTC bit too.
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

std::optional<DateTime> unpackDateTime(std::int64_t packed, const Clock& clock)
{
    const auto bits = static_cast<std::uint64_t>(packed);
    auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    if ((bits & LocalFlag) == 0)
        return DateTime::fromTicks(ticks, (bits & UtcFlag) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    // Undoes that wrap: the ceiling minus one hour becomes minus one hour, and adding +2 h gives
    // 01:00 again.
    if (ticks > TicksCeiling - TimeSpan::TicksPerDay)
        ticks -= TicksCeiling;
    // The clamped instant serves only to look up the offset. The sum below uses the unclamped
    // ticks, or times before the first day would shift.
    const DateTime instant = DateTime::fromTicks(std::max<std::int64_t>(ticks, 0)).value_or(DateTime {});
    const std::int64_t localTicks = ticks + clock.localOffsetAt(instant).ticks();
    return DateTime::fromTicks(localTicks, DateTimeKind::Local);
}

std::string toPackedDateText(DateTime value, const Clock& clock)
{
    return std::to_string(packDateTime(value, clock));
}

std::optional<DateTime> parsePackedDateText(std::string_view text, const Clock& clock)
{
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, packed);
    // from_chars takes a minus sign but no plus or leading blank. Comparing stop with end rejects
    // trailing characters, and a number too large for 64 bits sets error.
    if (text.empty() || error != std::errc {} || stop != end)
        return std::nullopt;
    return unpackDateTime(packed, clock);
}

}
