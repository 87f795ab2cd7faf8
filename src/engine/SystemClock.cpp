/*
 * Reads the system time in 100 ns ticks, adds the fixed shift, and asks the C library for the
 * local offset at a given instant.
 */
#include "SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine {

SystemClock::SystemClock(TimeSpan shift)
    : m_shift(shift)
{
}

DateTime SystemClock::utcNow() const
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::fromUnixTime(TimeSpan(sinceEpoch.count()) + m_shift, DateTimeKind::Utc);
}

TimeSpan SystemClock::localOffsetAt(DateTime utc) const
{
    const std::time_t seconds = static_cast<std::time_t>((utc - DateTime::fromUnixTime({})).wholeSeconds());
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return {};
    // tm_gmtoff is in seconds east of UTC with daylight saving included, so one hour ahead is
    // 3600.
    return TimeSpan::fromSeconds(static_cast<double>(local.tm_gmtoff));
}

}
