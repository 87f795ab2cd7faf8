// DateTime: a calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind.
//
// The kind (UTC, local, unspecified) says which clock a value came from; it travels with the value but, as in
// the calendars the game's saved data was written for, comparison and subtraction look at the ticks only. The
// range is 0001-01-01 to 9999-12-31 23:59:59.9999999 (proleptic Gregorian calendar); arithmetic saturates
// at the ends instead of failing. Conversion between UTC and local time belongs to a Clock.
#pragma once

#include "Result.h"
#include "TimeSpan.h"

#include <compare>
#include <cstdint>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

struct CalendarParts {
    int year { 1 };
    int month { 1 };
    int day { 1 };
    int hour { 0 };
    int minute { 0 };
    int second { 0 };
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00

    constexpr DateTime() = default;

    // Fails when the ticks lie outside the calendar's range ("ticks -5 are outside 0001-01-01 to 9999-12-31").
    static Result<DateTime> fromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Fails when a part is out of range ("2026-13-01 00:00:00 is not a date: month 13").
    static Result<DateTime> fromParts(const CalendarParts& parts, DateTimeKind kind = DateTimeKind::Unspecified);
    // Fails naming the first part out of range: "month 13", "day 30 (2026-02 has 28 days)", "hour 24", ...
    // Readers of date text use it to say what was wrong in their own words.
    static Result<void> checkParts(const CalendarParts& parts);
    static DateTime fromUnixTime(TimeSpan sinceEpoch, DateTimeKind kind = DateTimeKind::Utc);

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    constexpr std::int64_t ticks() const { return m_ticks; }
    constexpr DateTimeKind kind() const { return m_kind; }
    DateTime withKind(DateTimeKind kind) const;

    CalendarParts parts() const;
    int year() const { return parts().year; }
    int month() const { return parts().month; }
    int day() const { return parts().day; }
    int hour() const { return static_cast<int>(timeOfDay().hours()); }
    int minute() const { return static_cast<int>(timeOfDay().minutes()); }
    int second() const { return static_cast<int>(timeOfDay().seconds()); }
    TimeSpan timeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }
    // The same instant with the fraction of a second dropped, as text forms of whole seconds store it.
    DateTime truncatedToSeconds() const;

    DateTime add(TimeSpan span) const;
    DateTime addDays(double days) const { return add(TimeSpan::fromDays(days)); }
    DateTime addHours(double hours) const { return add(TimeSpan::fromHours(hours)); }
    DateTime addMinutes(double minutes) const { return add(TimeSpan::fromMinutes(minutes)); }
    DateTime addSeconds(double seconds) const { return add(TimeSpan::fromSeconds(seconds)); }

    DateTime operator+(TimeSpan span) const { return add(span); }
    DateTime operator-(TimeSpan span) const { return add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }

    constexpr bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : m_ticks(ticks)
        , m_kind(kind)
    {
    }

    std::int64_t m_ticks { 0 };
    DateTimeKind m_kind { DateTimeKind::Unspecified };
};

// Calendar helpers for callers that think in seconds and days rather than spans.
double secondsBetween(DateTime from, DateTime to);
std::int64_t wholeDaysBetween(DateTime from, DateTime to);

}
