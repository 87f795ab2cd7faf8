#include "Clock.h"

namespace engine {

DateTime Clock::localNow() const
{
    return toLocal(utcNow());
}

TimeSpan Clock::localOffset() const
{
    return localOffsetAt(utcNow());
}

DateTime Clock::toLocal(DateTime value) const
{
    if (value.kind() == DateTimeKind::Local)
        return value;
    return value.add(localOffsetAt(value)).withKind(DateTimeKind::Local);
}

DateTime Clock::toUtc(DateTime value) const
{
    if (value.kind() == DateTimeKind::Utc)
        return value;
    // The offset belongs to the UTC instant we are looking for: guess it from the local ticks read as UTC,
    // then correct once with the offset at the guessed instant (enough unless a zone shifts twice a day).
    const DateTime guess = value.add(-localOffsetAt(value));
    return value.add(-localOffsetAt(guess)).withKind(DateTimeKind::Utc);
}

}
