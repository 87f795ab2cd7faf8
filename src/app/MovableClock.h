// MovableClock: the game's wall clock, another clock moved by a shift that QA can change while the game runs.
//
// The shift starts at --clock-offset and a play script's `clock SECONDS` adds to it, so timers that count
// against the wall clock (hearts, daily gifts) can be run out without waiting. The local offset is the base
// clock's at the moved instant, as a device whose clock was set forward would see it.
#pragma once

#include "engine/Clock.h"

#include <memory>

namespace app {

class MovableClock final : public engine::Clock {
public:
    MovableClock(std::shared_ptr<const engine::Clock> base, engine::TimeSpan shift)
        : m_base(std::move(base))
        , m_shift(shift)
    {
    }

    engine::DateTime utcNow() const override { return m_base->utcNow() + m_shift; }
    engine::TimeSpan localOffsetAt(engine::DateTime utc) const override { return m_base->localOffsetAt(utc); }

    engine::TimeSpan shift() const { return m_shift; }
    void move(engine::TimeSpan by) { m_shift = m_shift + by; }

private:
    std::shared_ptr<const engine::Clock> m_base;
    engine::TimeSpan m_shift;
};

}
