/*
 * Runs a timed race that carries on across restarts. start() picks up a stored end time, update()
 * opens a race when the trigger and the store allow it, and refresh() works out the time left from
 * endTime instead of summing frame times. Time running out, an unreadable end and the race board
 * all go through EndEvent(). EventRacingSystem reads remainingSeconds, eventActive and the same
 * store keys, so a change to one of them reaches the board too.
 */
#include "game/meta/EventRacing.h"

#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

namespace {
}

void EventRacing::start()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::EventEndTime))
        return;
    std::string text = store.getText(keys::EventEndTime);
    auto parsed = engine::parseDateText(text, engine::DateTimeKind::Utc);
    if (!parsed) {
        engine::Log::warning("EventRacing: stored \"EventEndTime\" cannot be read: {0}; the race ends", parsed.error());
        EndEvent();
        return;
    }
    engine::DateTime now = TrustedClock::of(world()).utcNow();
    // The bound comes from the race now current: with WhichRaceisNow 2 it is 60 minutes, so a
    // stored end 90 minutes ahead becomes 60 minutes from now.
    engine::TimeSpan length = engine::TimeSpan::fromMinutes(raceMinutes(store.getInt(keys::WhichRaceisNow)));
    endTime = TrustedClock::boundedEnd(*parsed, now, length);
    if (endTime != *parsed) {
        engine::Log::warning("EventRacing: stored \"EventEndTime\" lies further ahead than the race lasts; it ends in {0} minutes",
            length.totalMinutes());
        store.setText(keys::EventEndTime, engine::toDateText(endTime));
    }
    remainingSeconds = static_cast<float>(engine::secondsBetween(now, endTime));
    if (remainingSeconds > 0) {
        eventActive = true;
        if (racePanel)
            racePanel->setActive(true);
    } else {
        // The time ran out before this start. eventActive is still false here, but the key is
        // still stored, and that is what makes EndEvent() count the race.
        EndEvent();
    }
}

void EventRacing::update()
{
    engine::KeyValueStore& store = world().store();
    if (startEvent && !eventActive && store.getInt(keys::EvenRacingFinished) == 0 && !store.hasKey(keys::TimeLeftUntilNewEvent))
        startRace();
    if (eventActive)
        refresh();
}

void EventRacing::refresh()
{
    engine::TimeSpan span = endTime - TrustedClock::of(world()).utcNow();
    remainingSeconds = static_cast<float>(span.totalSeconds());
    if (span <= engine::TimeSpan {}) {
        EndEvent();
        return;
    }
    std::string text = engine::format("{0:D2}:{1:D2}:{2:D2}", span.hours(), span.minutes(), span.seconds());
    if (timerText1)
        timerText1->text = text;
    if (timerText2)
        timerText2->text = text;
}

void EventRacing::startRace()
{
    int race = world().store().getInt(keys::WhichRaceisNow);
    endTime = TrustedClock::of(world()).utcNow().addMinutes(raceMinutes(race));
    eventActive = true;
    remainingSeconds = static_cast<float>(raceMinutes(race) * 60);
    if (racePanel)
        racePanel->setActive(true);
    save();
    engine::Log::info("EventRacing: race {0} started, {1} minutes", race, raceMinutes(race));
}

void EventRacing::save()
{
    // After an end eventActive is false, so quitting then neither brings the deleted key back nor
    // resets EvenRacingFinished.
    if (!eventActive)
        return;
    engine::KeyValueStore& store = world().store();
    store.setText(keys::EventEndTime, engine::toDateText(endTime));
    store.setInt(keys::EvenRacingFinished, 0);
}

void EventRacing::onApplicationQuit()
{
    save();
}

void EventRacing::EndEvent()
{
    engine::KeyValueStore& store = world().store();
    // A race counts once: a finish seen after the clock already ended it (a later menu) is not a second end.
    bool running = eventActive || store.hasKey(keys::EventEndTime);
    if (!once && running) {
        store.setInt(keys::WhichRaceisNow, store.getInt(keys::WhichRaceisNow) + 1);
        once = true;
        engine::Log::info("EventRacing: race {0} ended", store.getInt(keys::WhichRaceisNow) - 1);
    }
    eventActive = false;
    remainingSeconds = 0;
    if (timerText1)
        timerText1->text.clear();
    if (timerText2)
        timerText2->text.clear();
    // Deleted last, because the test for a running race above reads this key.
    store.deleteKey(keys::EventEndTime);
}
