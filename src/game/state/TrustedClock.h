// TrustedClock: the one reading of wall-clock time that every timer of the game uses (hearts, daily reward,
// gift, race, pause, notifications).
//
// It is the device clock (the World's Clock) plus a set-back allowance that is never negative:
// - The device clock moved backwards (a reading earlier than the last one, in a run or between runs): the
//   allowance grows by the difference, so trusted time stands still across the jump and then runs on with
//   the device clock. Nothing waits longer and nothing is paid again.
// - The device clock moved forwards while an allowance is held, by more than really passed (in a run the
//   loop's real time, with 2 s of slack; from one run to the next nothing that can be known): the move is
//   taken off the allowance first, so setting the date back and then forwards again, in a run or between
//   runs, leaves trusted time where it was. Trusted time so only ever advances by time that really passed or
//   beyond the furthest time already seen. Without an allowance a forward move counts as time passed, which
//   cannot be told from an absence; every timer pays at most once per period however much time passed (see
//   docs/time.md).
// The allowance ("ClockSetBack") and the last trusted reading ("ClockLastSeen") are kept in the store as the
// decimal text of 100-ns ticks; a text that cannot be read is dropped with a warning, which only forgets a
// past jump. One object "TrustedClock" per World, kept across loads, made on first use.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

namespace engine {
class World;
}

class TrustedClock final : public engine::Component {
public:
    static constexpr const char* ObjectName = "TrustedClock";
    static constexpr double JumpSlackSeconds = 2.0;

    static TrustedClock& of(engine::World& world);

    engine::DateTime utcNow();
    engine::DateTime localNow();
    engine::TimeSpan setBack() const { return m_setBack; }

    // A stored end of a wait that lies further ahead than the wait's whole length (written under another
    // rule or by hand) is pulled in to now + length, so no wait is ever longer than its length.
    static engine::DateTime boundedEnd(engine::DateTime end, engine::DateTime now, engine::TimeSpan length);

private:
    void load();
    void store();

    bool m_loaded { false };
    bool m_hasLast { false };
    bool m_seenInRun { false };
    engine::TimeSpan m_setBack;
    engine::DateTime m_last;
    double m_lastReal { 0 };
    std::int64_t m_storedSecond { -1 };
};
