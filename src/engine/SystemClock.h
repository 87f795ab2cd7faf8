// SystemClock: the operating system's clock and time zone, optionally shifted by a fixed span.
//
// The shift (QA's --clock-offset) moves "now" for everything in the program as if the device clock were set
// forward or back; the local offset then comes from the time zone at the shifted instant. Resolution is that of
// std::chrono::system_clock, rounded down to 100 ns.
#pragma once

#include "Clock.h"

namespace engine {

class SystemClock final : public Clock {
public:
    explicit SystemClock(TimeSpan shift = {});

    DateTime utcNow() const override;
    TimeSpan localOffsetAt(DateTime utc) const override;

    TimeSpan shift() const { return m_shift; }

private:
    TimeSpan m_shift;
};

}
