/*
 * Maps between tick counts and calendar parts, and does the arithmetic on ticks. Building from
 * parts validates them, turns the date into a day number and adds the time of day; parts() runs
 * the same route backwards. Day numbers count from 1970 inside the two civil-date helpers, and
 * DaysFrom0001To1970 shifts them to the year 1 origin of the ticks. Each way of making a value
 * keeps it between 0 and MaxTicks, and the other methods rely on that.
 */
#include "DateTime.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::int64_t DaysFrom0001To1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil): eras of 400 years
// make the leap rule a matter of integer division.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March, so a leap day falls at the end of its year and does not shift
    // the months after it. For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of
    // year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years, where C++ would round
    // toward zero.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// The inverse of daysFromCivil. Day 0 becomes 719468: era 4, day of era 135080, year of era 369,
// day of year 306, shifted month 10, which gives 1970-01-01.
CivilDate civilFromDays(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // The corrections take out leap days before dividing by 365. On the last day of an era,
    // 146096, they give 145999 / 365 = 399; without the final term it would be 146000 / 365 = 400,
    // a year too far.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return { static_cast<int>(year), month, day };
}

}

Result<DateTime> DateTime::fromTicks(std::int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > MaxTicks)
        return Error { fmt::format("ticks {} are outside 0001-01-01 to 9999-12-31", ticks) };
    return DateTime(ticks, kind);
}

Result<void> DateTime::checkParts(const CalendarParts& p)
{
    if (p.year < 1 || p.year > 9999)
        return Error { fmt::format("year {}", p.year) };
    if (p.month < 1 || p.month > 12)
        return Error { fmt::format("month {}", p.month) };
    // The month must be checked by now, since daysInMonth returns 0 for one outside 1 to 12.
    const int days = daysInMonth(p.year, p.month);
    if (p.day < 1 || p.day > days)
        return Error { fmt::format("day {} ({:04}-{:02} has {} days)", p.day, p.year, p.month, days) };
    if (p.hour < 0 || p.hour > 23)
        return Error { fmt::format("hour {}", p.hour) };
    if (p.minute < 0 || p.minute > 59)
        return Error { fmt::format("minute {}", p.minute) };
    if (p.second < 0 || p.second > 59)
        return Error { fmt::format("second {}", p.second) };
    return {};
}

Result<DateTime> DateTime::fromParts(const CalendarParts& p, DateTimeKind kind)
{
    if (auto checked = checkParts(p); !checked) {
        return Error { fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a date: {}", p.year, p.month, p.day, p.hour,
            p.minute, p.second, checked.error()) };
    }
    const std::int64_t days = daysFromCivil(p.year, p.month, p.day) + DaysFrom0001To1970;
    const std::int64_t ticks = days * TimeSpan::TicksPerDay + p.hour * TimeSpan::TicksPerHour
        + p.minute * TimeSpan::TicksPerMinute + p.second * TimeSpan::TicksPerSecond;
    // Needs no range check: checked parts reach at most 9999-12-31 23:59:59, which is below
    // MaxTicks.
    return DateTime(ticks, kind);
}

DateTime DateTime::fromUnixTime(TimeSpan sinceEpoch, DateTimeKind kind)
{
    // Going through add makes a span that leaves the calendar stop at its first or last tick.
    return DateTime(UnixEpochTicks, kind).add(sinceEpoch);
}

bool DateTime::isLeapYear(int year)
{
    // 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::daysInMonth(int year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

DateTime DateTime::withKind(DateTimeKind kind) const
{
    return DateTime(m_ticks, kind);
}

CalendarParts DateTime::parts() const
{
    const CivilDate date = civilFromDays(m_ticks / TimeSpan::TicksPerDay - DaysFrom0001To1970);
    const TimeSpan time = timeOfDay();
    return { date.year, date.month, date.day, static_cast<int>(time.hours()), static_cast<int>(time.minutes()),
        static_cast<int>(time.seconds()) };
}

DateTime DateTime::truncatedToSeconds() const
{
    // Ticks are never negative, so the remainder always moves the value back to the start of its
    // second.
    return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerSecond, m_kind);
}

DateTime DateTime::add(TimeSpan span) const
{
    // Both operands lie far inside the 64-bit range here, except for a saturated span, so clamp before adding.
    const std::int64_t delta = std::clamp(span.ticks(), -MaxTicks - 1, MaxTicks + 1);
    // Saturation cannot be undone: a day added to 9999-12-31 12:00 gives the last tick, and taking
    // the day off again does not return to noon.
    return DateTime(std::clamp(m_ticks + delta, std::int64_t { 0 }, MaxTicks), m_kind);
}

double secondsBetween(DateTime from, DateTime to)
{
    // Negative when to is the earlier one. Kinds are not reconciled, so convert both values to the
    // same clock first.
    return (to - from).totalSeconds();
}

std::int64_t wholeDaysBetween(DateTime from, DateTime to)
{
    // Measures elapsed time, not changes of date: 23:00 to 01:00 the next day is two hours.
    return (to - from).wholeDays();
}

}
