// ManualClock: a clock that stands still until told to move, with a fixed local offset.
//
// For tests and headless runs that need time to be exact and repeatable. The offset does not follow daylight
// saving; set another one to model a change of zone.
#pragma once

#include "Clock.h"

namespace engine {

class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utc = DateTime::fromUnixTime({}), TimeSpan localOffset = {});

    DateTime utcNow() const override { return m_now; }
    TimeSpan localOffsetAt(DateTime) const override { return m_offset; }

    // A value of any kind is taken as a UTC instant.
    void set(DateTime utc);
    void advance(TimeSpan span);
    void setLocalOffset(TimeSpan offset) { m_offset = offset; }

private:
    DateTime m_now;
    TimeSpan m_offset;
};

}
