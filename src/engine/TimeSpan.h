// TimeSpan: a signed length of time in 100-nanosecond ticks, the unit DateTime counts in.
//
// Components (days, hours, minutes, seconds) are truncated toward zero, so a span of -90 s reads as -1 minute
// and -30 seconds; totals carry the fraction. Arithmetic on spans near the 64-bit limits is not guarded.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks)
        : m_ticks(ticks)
    {
    }

    // Fractions below one tick are rounded to the nearest tick.
    static TimeSpan fromSeconds(double seconds);
    static TimeSpan fromMinutes(double minutes);
    static TimeSpan fromHours(double hours);
    static TimeSpan fromDays(double days);

    constexpr std::int64_t ticks() const { return m_ticks; }

    constexpr std::int64_t days() const { return m_ticks / TicksPerDay; }
    constexpr std::int64_t hours() const { return (m_ticks / TicksPerHour) % 24; }
    constexpr std::int64_t minutes() const { return (m_ticks / TicksPerMinute) % 60; }
    constexpr std::int64_t seconds() const { return (m_ticks / TicksPerSecond) % 60; }

    // Whole units of the span, not wrapped (a span of 26 h has 26 whole hours and 1 whole day).
    constexpr std::int64_t wholeDays() const { return days(); }
    constexpr std::int64_t wholeHours() const { return m_ticks / TicksPerHour; }
    constexpr std::int64_t wholeSeconds() const { return m_ticks / TicksPerSecond; }

    double totalSeconds() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerSecond); }
    double totalMinutes() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerMinute); }
    double totalHours() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerHour); }
    double totalDays() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerDay); }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_ticks + other.m_ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-m_ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t m_ticks { 0 };
};

}
