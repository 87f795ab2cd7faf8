/*
 * Restores a stored period end at start, then measures it against the trusted clock each frame
 * until nothing is left. save() writes the key only while eventActive is set, and end() clears
 * both. StartEvent() moves the end and saves at once, so code that only tests for the key sees the
 * grant immediately.
 */
#include "game/lives/HeartTimer.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

void HeartTimer::start()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::HeartInfinityTimer))
        return;
    std::string text = store.getText(keys::HeartInfinityTimer);
    auto parsed = engine::parseDateText(text, engine::DateTimeKind::Utc);
    if (!parsed) {
        engine::Log::warning("HeartTimer: stored \"HeartInfinityTimer\" cannot be read: {0}; the infinite-hearts period ends", parsed.error());
        end();
        return;
    }
    const engine::DateTime now = TrustedClock::of(world()).utcNow();
    endTime = TrustedClock::boundedEnd(*parsed, now, engine::TimeSpan::fromHours(kLongestPeriodHours));
    eventActive = true;
    if (endTime != *parsed) {
        engine::Log::warning("HeartTimer: stored \"HeartInfinityTimer\" is \"{0}\", further ahead than {1} hours; the "
                             "infinite-hearts period ends at {2}",
            text, kLongestPeriodHours, engine::toDateText(endTime));
        save();
    }
    // Refreshing here ends a period that ran out while the game was closed, deleting its key
    // before the first update().
    refresh();
}

void HeartTimer::update()
{
    if (eventActive)
        refresh();
}

void HeartTimer::refresh()
{
    double left = engine::secondsBetween(TrustedClock::of(world()).utcNow(), endTime);
    remainingSeconds = static_cast<float>(left);
    if (left <= 0)
        end();
}

void HeartTimer::StartEvent(float timex)
{
    // A running period grows from its end, not from now: with 300 s left, a 900 s grant leaves
    // 1200 s.
    engine::DateTime from = eventActive ? endTime : TrustedClock::of(world()).utcNow();
    const engine::DateTime now = TrustedClock::of(world()).utcNow();
    endTime = TrustedClock::boundedEnd(from.addSeconds(static_cast<double>(timex)), now, engine::TimeSpan::fromHours(kLongestPeriodHours));
    eventActive = true;
    remainingSeconds = static_cast<float>(engine::secondsBetween(TrustedClock::of(world()).utcNow(), endTime));
    save();
}

void HeartTimer::onApplicationQuit()
{
    save();
}

void HeartTimer::save()
{
    // Without this test, quitting with no period running would create the key, and its existence
    // alone stops hearts being spent.
    if (eventActive)
        world().store().setText(keys::HeartInfinityTimer, engine::toDateText(endTime));
}

void HeartTimer::end()
{
    eventActive = false;
    remainingSeconds = 0;
    world().store().deleteKey(keys::HeartInfinityTimer);
}
