/*
 * Refills the hearts after a timed wait whose start is kept in the store. awake() restores that
 * start, and start() launches watch(), which polls the enabled flag and launches countdown(). Each
 * pass of countdown() recomputes the time left through refreshText() and calls refill() when it is
 * due. The routines share timerRunning: watch() sets it, refill() clears it, and countdown() ends
 * when it finds it false.
 */
#include "game/lives/HeartManager.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "game/lives/HeartSystem.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TextFormat.h"
#include "engine/World.h"

namespace {
}

HeartManager::HeartManager()
{
    expose("EnableThisFeature", &HeartManager::EnableThisFeature);
}

void HeartManager::awake()
{
    engine::KeyValueStore& store = world().store();
    if (!store.hasKey(keys::LastHeartTime))
        return;
    std::string text = store.getText(keys::LastHeartTime);
    auto parsed = engine::parsePackedDateText(text, world().clock());
    if (!parsed) {
        engine::Log::warning("HeartManager: stored \"LastHeartTime\" cannot be read: {0}", parsed.error());
        restartFromNow("it could not be read");
        return;
    }
    lastHeartTime = *parsed;
    // A start in the future would make the wait longer than the configured delay, so it is
    // replaced by the present time.
    if (lastHeartTime > TrustedClock::of(world()).localNow())
        restartFromNow("it lies in the future (clock set back?)");
}

void HeartManager::restartFromNow(const char* why)
{
    engine::Log::warning("HeartManager: refill countdown restarted from now: its start {0}", why);
    lastHeartTime = TrustedClock::of(world()).localNow();
    storeStart();
}

void HeartManager::storeStart()
{
    engine::KeyValueStore& store = world().store();
    store.setText(keys::LastHeartTime, engine::toPackedDateText(lastHeartTime, world().clock()));
    store.flush();
}

void HeartManager::start()
{
    startRoutine(watch());
}

void HeartManager::EnableThisFeature()
{
    engine::KeyValueStore& store = world().store();
    // An existing key means a countdown is in progress, and its start is kept; calling this
    // repeatedly does not push the refill back.
    if (!store.hasKey(keys::LastHeartTime)) {
        lastHeartTime = TrustedClock::of(world()).localNow();
        storeStart();
    }
    refreshText();
    // This flag is what watch() polls, so the countdown routine is launched from there and not
    // from here.
    store.setInt(keys::EnabledFreeHeartsComing, 1);
}

// Storing at quit keeps the key in step with memory, but only while a countdown is in progress: after a
// refill the missing key is what tells EnableThisFeature to start a fresh countdown.
void HeartManager::onApplicationQuit()
{
    if (world().store().hasKey(keys::LastHeartTime))
        storeStart();
}

engine::Routine HeartManager::watch()
{
    for (;;) {
        if (world().store().getInt(keys::EnabledFreeHeartsComing) == 1) {
            // The second label mirrors the first and can lag behind it by up to one 0.2 s pass.
            if (timerText && timerText2)
                timerText2->text = timerText->text;
            if (!timerRunning) {
                // Set before the launch, so the next pass does not launch another routine and
                // countdown() finds it true.
                timerRunning = true;
                startRoutine(countdown());
            }
        }
        co_await engine::WaitSeconds(0.2);
    }
}

engine::Routine HeartManager::countdown()
{
    co_await engine::WaitSeconds(1);
    for (;;) {
        refreshText();
        // Reached on the pass after a refill, one second later, which leaves "Hearts arrived!"
        // visible for that second.
        if (!timerRunning) {
            timeToNextHeart = {};
            if (timerText)
                timerText->text.clear();
            co_return;
        }
        // The stored count decides, not the one in HeartSystem. With 5 hearts an elapsed countdown
        // keeps waiting; once the count drops to 4, the next pass refills.
        if (timeToNextHeart <= engine::TimeSpan {} && world().store().getInt(keys::Hearts) <= HeartsMax - 1)
            refill();
        co_await engine::WaitSeconds(1);
    }
}

void HeartManager::refreshText()
{
    if (!timerRunning) {
        if (timerText)
            timerText->text.clear();
        return;
    }
    // Computed from the clock each time, so late passes add no drift: with a delay of 7200 s, a
    // start at 10:00 and the time now 10:30, 01:30:00 is left.
    timeToNextHeart = lastHeartTime.addSeconds(HeartsTimeDelaySeconds) - TrustedClock::of(world()).localNow();
    if (!timerText)
        return;
    if (timeToNextHeart <= engine::TimeSpan {}) {
        timerText->text = "Hearts arrived!";
        return;
    }
    timerText->text = engine::format("Get free 5 hearts in: {0:D2}:{1:D2}:{2:D2}", timeToNextHeart.wholeHours(),
        timeToNextHeart.minutes(), timeToNextHeart.seconds());
}

void HeartManager::refill()
{
    engine::World& w = world();
    engine::KeyValueStore& store = w.store();
    if (GetFreeHearts) {
        GetFreeHearts->setActive(true);
        if (engine::GameObject* panel = w.find("NoMoreHearts"))
            panel->setActive(false);
    }
    // Sets the count to 5 instead of adding 5, in the store and in HeartSystem alike, so that
    // display and store agree.
    store.setInt(keys::Hearts, HeartsMax);
    if (heartSystem)
        heartSystem->Hearts = HeartsMax;
    store.flush();
    lastHeartTime = TrustedClock::of(w).localNow();
    timerRunning = false;
    // Has to be cleared along with timerRunning: if it stayed 1, watch() would launch a new
    // countdown on its next pass.
    store.setInt(keys::EnabledFreeHeartsComing, 0);
    store.setInt(keys::HeartsRecovery, 0);
    store.setInt(keys::HeartsRestored, 0);
    // No key means no countdown in progress; the next EnableThisFeature starts one from then.
    store.deleteKey(keys::LastHeartTime);
    store.flush();
}
