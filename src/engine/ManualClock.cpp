/*
 * Holds one UTC instant that moves only through set and advance; incoming times are marked as UTC.
 */
#include "ManualClock.h"

namespace engine {

ManualClock::ManualClock(DateTime utc, TimeSpan localOffset)
    : m_now(utc.withKind(DateTimeKind::Utc))
    , m_offset(localOffset)
{
}

void ManualClock::set(DateTime utc)
{
    m_now = utc.withKind(DateTimeKind::Utc);
}

void ManualClock::advance(TimeSpan span)
{
    m_now = m_now.add(span);
}

}
