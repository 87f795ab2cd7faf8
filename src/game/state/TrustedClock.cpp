/*
 * Turns the device clock into a time that does not run backwards, by adding a stored allowance
 * that changes when the clock jumps. TrustedClock::of finds or makes the component; utcNow loads
 * the saved state on its first call, compares the new reading with the last one, adjusts the
 * allowance and saves both values. localNow goes through utcNow and so moves the same state, while
 * boundedEnd uses none of it.
 */
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

std::optional<std::int64_t> readTicks(engine::KeyValueStore& store, const StoredKey& key)
{
    if (!store.hasKey(key))
        return std::nullopt;
    std::string text = store.getText(key);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A negative count is refused too, since neither an allowance nor an instant lies below 0.
    // With the key deleted, the next load finds nothing and gives no second warning.
    if (error != std::errc {} || end != text.data() + text.size() || value < 0) {
        engine::Log::warning("TrustedClock: stored \"{0}\" is no tick count (\"{1}\"); it is dropped", key.name, text);
        store.deleteKey(key);
        return std::nullopt;
    }
    return value;
}

}

TrustedClock& TrustedClock::of(engine::World& world)
{
    if (engine::GameObject* existing = world.find(ObjectName))
        if (TrustedClock* clock = existing->getComponent<TrustedClock>())
            return *clock;
    engine::GameObject& object = world.createObject(ObjectName);
    // Kept so that m_lastReal and m_seenInRun survive a change of scene; a new component would
    // take its first reading for one made after the game was closed.
    world.keepAcrossLoads(object);
    return object.addComponent<TrustedClock>();
}

void TrustedClock::load()
{
    m_loaded = true;
    engine::KeyValueStore& s = world().store();
    if (auto setBack = readTicks(s, keys::ClockSetBack))
        m_setBack = engine::TimeSpan(*setBack);
    if (auto last = readTicks(s, keys::ClockLastSeen)) {
        auto value = engine::DateTime::fromTicks(*last, engine::DateTimeKind::Utc);
        if (!value) {
            // The next reading of the clock stores a fresh one over it.
            engine::Log::warning("TrustedClock: stored \"{0}\" cannot be read: {1}; it is ignored", keys::ClockLastSeen, value.error());
            return;
        }
        m_last = *value;
        m_hasLast = true;
    }
}

engine::DateTime TrustedClock::utcNow()
{
    if (!m_loaded)
        load();
    engine::World& w = world();
    double real = w.time().realtimeSinceStartup();
    engine::DateTime now = w.clock().utcNow() + m_setBack;
    bool changed = false;
    if (m_hasLast && now < m_last) {
        // The allowance grows before now is overwritten, as the difference needs both readings.
        // With the last reading at 12:00 and the device put back to 10:00, it gains 2 h and 12:00
        // is returned.
        m_setBack = m_setBack + (m_last - now);
        now = m_last;
        changed = true;
    } else if (m_hasLast && m_setBack > engine::TimeSpan {}) {
        // What really passed since the last reading: in a run, the loop's real time (and slack for the two
        // clocks' drift); from one run to the next nothing that can be known, so a move forwards while the
        // game was closed pays the allowance off first, like any other.
        const double passed = m_seenInRun ? (real - m_lastReal) + JumpSlackSeconds : 0.0;
        double jump = (now - m_last).totalSeconds() - passed;
        // A negative jump must not be taken, as it would raise the allowance. With 2 h held, a
        // first reading of a new run 8 h after the last one takes off the 2 h and returns the last
        // reading plus 6 h.
        if (jump > 0) {
            engine::TimeSpan taken = std::min(m_setBack, engine::TimeSpan::fromSeconds(jump));
            m_setBack = m_setBack - taken;
            now = now - taken;
            changed = true;
        }
    }
    m_last = now.withKind(engine::DateTimeKind::Utc);
    m_hasLast = true;
    m_seenInRun = true;
    m_lastReal = real;
    std::int64_t second = m_last.ticks() / engine::TimeSpan::TicksPerSecond;
    // While the allowance is unchanged, readings within the same second are not saved again, which
    // spares a write per frame. m_storedSecond starts at -1, so the first reading of a run is
    // saved.
    if (changed || second != m_storedSecond) {
        m_storedSecond = second;
        store();
    }
    return m_last;
}

engine::DateTime TrustedClock::localNow()
{
    return world().clock().toLocal(utcNow());
}

void TrustedClock::store()
{
    engine::KeyValueStore& s = world().store();
    s.setText(keys::ClockSetBack, std::to_string(m_setBack.ticks()));
    s.setText(keys::ClockLastSeen, std::to_string(m_last.ticks()));
}

// Both times must be of the same clock, UTC or local. With now at 12:00 and a length of 2 h, an
// end at 20:00 becomes 14:00; one at 13:00 or in the past comes back as it is.
engine::DateTime TrustedClock::boundedEnd(engine::DateTime end, engine::DateTime now, engine::TimeSpan length)
{
    if (end - now > length)
        return (now + length).withKind(end.kind());
    return end;
}
