/*
 * Runs the wait between free hearts and switches the control between its waiting and ready looks.
 * A button press stores an end time five hours ahead, and start() picks a stored end time up
 * again. Both lead to startWait(), whose routine updates the label each second until
 * nextFreeHeartTime is reached. The member must therefore be set before the routine starts.
 */
#include "game/lives/FreeHeartTimer.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

FreeHeartTimer::FreeHeartTimer()
{
    expose("OnGetFreeHeartButtonPressed", &FreeHeartTimer::OnGetFreeHeartButtonPressed);
}

void FreeHeartTimer::start()
{
    if (readStored()) {
        startWait();
        return;
    }
    showReady("Press the button to get your free heart!");
}

// Returns true when nextFreeHeartTime holds a usable end, which may already have passed; the wait
// routine deals with that on its first pass.
bool FreeHeartTimer::readStored()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::NextFreeHeartTime))
        return false;
    std::string text = store.getText(keys::NextFreeHeartTime);
    auto parsed = engine::parseDateText(text, engine::DateTimeKind::Local);
    if (!parsed) {
        engine::Log::warning("FreeHeartTimer: stored \"NextFreeHeartTime\" cannot be read: {0}; the wait ends", parsed.error());
        // The key is removed and flushed so that the same unreadable text is not met again at the
        // next start.
        store.deleteKey(keys::NextFreeHeartTime);
        store.flush();
        return false;
    }
    nextFreeHeartTime = *parsed;
    engine::DateTime latest = TrustedClock::of(world()).localNow().addHours(kWaitHours);
    // Caps the wait: with the time now 10:00 and a stored end of 18:00, the end becomes 15:00. The
    // corrected end is stored too, or the next start would read the old one.
    if (nextFreeHeartTime > latest) {
        engine::Log::warning("FreeHeartTimer: the free-heart wait ended more than five hours from now (clock set back?); waiting five hours");
        nextFreeHeartTime = latest;
        store.setText(keys::NextFreeHeartTime, engine::toDateText(nextFreeHeartTime));
        store.flush();
    }
    return true;
}

void FreeHeartTimer::OnGetFreeHeartButtonPressed()
{
    engine::KeyValueStore& store = world().store();
    nextFreeHeartTime = TrustedClock::of(world()).localNow().addHours(kWaitHours);
    store.setText(keys::NextFreeHeartTime, engine::toDateText(nextFreeHeartTime));
    store.flush();
    startWait();
}

void FreeHeartTimer::startWait()
{
    // The earlier routine is stopped first; otherwise two of them would write to the same label
    // and each would finish the wait.
    stopRoutine(m_wait);
    m_wait = startRoutine(wait(TrustedClock::of(world()).localNow()));
}

void FreeHeartTimer::showReady(const char* text)
{
    if (timerText)
        timerText->text = text;
    if (IsOn)
        IsOn->setActive(false);
    if (IfOff)
        IfOff->setActive(true);
}

// Counts its own copy of the clock forward, one second per wait, as a ticking display would.
engine::Routine FreeHeartTimer::wait(engine::DateTime from)
{
    if (IsOn)
        IsOn->setActive(true);
    if (IfOff)
        IfOff->setActive(false);
    engine::DateTime now = from;
    for (;;) {
        engine::TimeSpan left = nextFreeHeartTime - now;
        // Zero counts as finished. An end that passed while the game was closed gets here before
        // any delay, so the ready look appears at once.
        if (left <= engine::TimeSpan {}) {
            showReady("You can get your free heart now!");
            world().store().deleteKey(keys::NextFreeHeartTime);
            co_return;
        }
        // Each part is padded to two digits: 4 hours, 5 minutes and 9 seconds show as 04:05:09.
        if (timerText)
            timerText->text = engine::format("{0:D2}:{1:D2}:{2:D2}", left.hours(), left.minutes(), left.seconds());
        co_await engine::WaitSeconds(1);
        now = now.addSeconds(1);
    }
}
