// Clock: the one source of wall-clock time (UTC, local, the local offset) for the whole program.
//
// Game code never reads the system clock itself; it is handed a Clock, so tests drive time with a ManualClock
// and QA shifts the SystemClock from the command line. Conversions follow the calendar the saved data was made
// for: an unspecified value counts as UTC when made local, and as local when made UTC. Local offsets are whole
// seconds; in a daylight-saving gap or overlap the conversion picks one of the possible offsets.
#pragma once

#include "DateTime.h"
#include "TimeSpan.h"

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    virtual DateTime utcNow() const = 0;
    // Local time minus UTC at the given instant (its kind is ignored; the ticks are read as UTC).
    virtual TimeSpan localOffsetAt(DateTime utc) const = 0;

    DateTime localNow() const;
    TimeSpan localOffset() const;
    DateTime toLocal(DateTime value) const;
    DateTime toUtc(DateTime value) const;
};

}
