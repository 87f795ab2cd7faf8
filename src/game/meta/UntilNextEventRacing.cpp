/*
 * Runs a countdown towards endTime, with eventActive telling whether it is running. start()
 * resumes, repairs or ends a stored pause, while update() turns the trigger into a new pause and
 * counts it down. Both finish through endPause(), which hands over to the race and schedules
 * raceOpen(). startPause() writes the stored key and endPause() deletes it, so finding it at start
 * means that a pause was not finished.
 */
#include "game/meta/UntilNextEventRacing.h"

#include "game/meta/EventRacing.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

UntilNextEventRacing::UntilNextEventRacing()
{
    // endPause() calls raceOpen() through invoke(), so this name must match the one used there.
    expose("RaceOpen", &UntilNextEventRacing::raceOpen);
}

void UntilNextEventRacing::start()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::TimeLeftUntilNewEvent)) {
        if (store.getInt(keys::EvenRacingFinished) == 1) {
            // With the flag still 1 and no pause stored, an existing EventEndTime is taken to mean
            // that the next race's clock already runs, so clearing the flag is enough.
            if (store.hasKey(keys::EventEndTime)) {
                engine::Log::warning("UntilNextEventRacing: the pause was over but the race not open; it opens now");
                raceOpen();
            } else {
                engine::Log::warning("UntilNextEventRacing: a decided race had no pause; it starts now");
                startPause();
            }
        }
        return;
    }
    std::string text = store.getText(keys::TimeLeftUntilNewEvent);
    auto parsed = engine::parseDateText(text, engine::DateTimeKind::Utc);
    if (!parsed) {
        engine::Log::warning("UntilNextEventRacing: stored \"TimeLeftUntilNewEvent\" cannot be read: {0}; the pause ends", parsed.error());
        endPause();
        return;
    }
    engine::DateTime now = TrustedClock::of(world()).utcNow();
    endTime = TrustedClock::boundedEnd(*parsed, now, engine::TimeSpan::fromMinutes(PauseMinutes));
    if (endTime > now) {
        eventActive = true;
        remainingSeconds = static_cast<float>(engine::secondsBetween(now, endTime));
        // Stores the end that boundedEnd() returned, so that the store agrees with the countdown
        // in memory.
        save();
    } else {
        endPause();
    }
}

void UntilNextEventRacing::update()
{
    if (StartUntilNextEvent && !eventActive)
        startPause();
    if (!eventActive)
        return;
    engine::TimeSpan span = endTime - TrustedClock::of(world()).utcNow();
    remainingSeconds = static_cast<float>(span.totalSeconds());
    if (span <= engine::TimeSpan {}) {
        endPause();
        return;
    }
    // A remainder of 754 seconds shows as 00:12:34.
    if (timerText1)
        timerText1->text = engine::format("{0:D2}:{1:D2}:{2:D2}", span.hours(), span.minutes(), span.seconds());
}

void UntilNextEventRacing::startPause()
{
    // The trigger is consumed here: a set trigger that nothing clears would start a second pause after this one.
    StartUntilNextEvent = false;
    endTime = TrustedClock::of(world()).utcNow().addMinutes(PauseMinutes);
    eventActive = true;
    remainingSeconds = static_cast<float>(PauseMinutes * 60);
    save();
    engine::Log::info("UntilNextEventRacing: pause of {0} minutes", PauseMinutes);
}

void UntilNextEventRacing::save()
{
    // Without this test, quitting after endPause() would write the deleted key back, and the next
    // start would find a pause that is already over.
    if (eventActive)
        world().store().setText(keys::TimeLeftUntilNewEvent, engine::toDateText(endTime));
}

void UntilNextEventRacing::onApplicationQuit()
{
    save();
}

void UntilNextEventRacing::endPause()
{
    engine::KeyValueStore& store = world().store();
    // Cleared here so that the next update() does not end the same pause again.
    eventActive = false;
    remainingSeconds = 0;
    if (timerText1)
        timerText1->text = "00:00:00";
    store.deleteKey(keys::TimeLeftUntilNewEvent);
    if (EventRacingStarted)
        EventRacingStarted->setActive(true);
    store.setInt(keys::whenEventStarted, store.getInt(keys::MyLevel));
    if (eventRacing)
        eventRacing->startEvent = true;
    invoke("RaceOpen", 1);
    engine::Log::info("UntilNextEventRacing: the pause is over; the next race starts from level {0}", store.getInt(keys::MyLevel));
}

void UntilNextEventRacing::raceOpen()
{
    world().store().setInt(keys::EvenRacingFinished, 0);
}
