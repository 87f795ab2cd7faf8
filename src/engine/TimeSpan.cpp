/*
 * Each factory scales its count by that unit's ticks and hands it to one helper, which rounds and
 * bounds the value before the cast to 64 bits.
 */
#include "TimeSpan.h"

#include <cmath>

namespace engine {

namespace {

// Saturates instead of overflowing: a span beyond about 29,000 years is no longer a meaningful duration.
TimeSpan fromUnits(double count, std::int64_t ticksPerUnit)
{
    const double ticks = std::round(count * static_cast<double>(ticksPerUnit));
    // Just under 2^63 (about 9.223e18), so either sign fits the cast.
    constexpr double limit = 9.2e18;
    // NaN fails both limit comparisons, so it needs its own exit.
    if (std::isnan(ticks))
        return TimeSpan();
    if (ticks >= limit)
        return TimeSpan(static_cast<std::int64_t>(limit));
    if (ticks <= -limit)
        return TimeSpan(-static_cast<std::int64_t>(limit));
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}

TimeSpan TimeSpan::fromSeconds(double seconds)
{
    return fromUnits(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::fromMinutes(double minutes)
{
    return fromUnits(minutes, TicksPerMinute);
}

TimeSpan TimeSpan::fromHours(double hours)
{
    return fromUnits(hours, TicksPerHour);
}

TimeSpan TimeSpan::fromDays(double days)
{
    return fromUnits(days, TicksPerDay);
}

}
