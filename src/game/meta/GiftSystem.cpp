/*
 * Compares a stored period start with the trusted local clock on each frame. start() has to leave
 * a usable lastHeartTime, read back from the store or made by startPeriod(), because update()
 * computes the remaining time from it without a check. startPeriod() sets memory and store
 * together, so both hold the same start.
 */
#include "game/meta/GiftSystem.h"

#include "game/lives/HeartSystem.h"
#include "game/meta/CallNotification.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

void GiftSystem::start()
{
    engine::KeyValueStore& store = world().store();
    engine::DateTime now = TrustedClock::of(world()).localNow();
    if (!store.hasKey(keys::LastHeartInfinityGiftTime)) {
        startPeriod();
        if (callNotification)
            callNotification->GiftAfter3Days();
        return;
    }
    std::string text = store.getText(keys::LastHeartInfinityGiftTime);
    auto parsed = engine::parsePackedDateText(text, world().clock());
    if (!parsed) {
        engine::Log::warning("GiftSystem: stored \"LastHeartInfinityGiftTime\" cannot be read: {0}; the period starts now", parsed.error());
        startPeriod();
        return;
    }
    lastHeartTime = *parsed;
    // A start in the future would make the wait longer than the full 4320 minutes.
    if (lastHeartTime > now) {
        engine::Log::warning("GiftSystem: the gift period starts in the future; it starts now");
        startPeriod();
    }
}

void GiftSystem::startPeriod()
{
    lastHeartTime = TrustedClock::of(world()).localNow();
    engine::KeyValueStore& store = world().store();
    store.setText(keys::LastHeartInfinityGiftTime, engine::toPackedDateText(lastHeartTime, world().clock()));
    store.flush();
}

void GiftSystem::update()
{
    // 4320 minutes are 72 hours: a period begun on Monday at 10:00 has 24 hours left on Wednesday
    // at 10:00 and falls due on Thursday at 10:00.
    timeToNextHeart = lastHeartTime.addMinutes(HeartsTimeDelayMinutes) - TrustedClock::of(world()).localNow();
    if (timeToNextHeart > engine::TimeSpan {})
        return;
    if (GetFreeHearts)
        GetFreeHearts->setActive(true);
    if (heartSystem)
        heartSystem->GetInvisibleHeart(GiftSeconds);
    engine::Log::info("GiftSystem: the three-day gift is given");
    // The new start makes the remaining time positive again; without it the gift would be given on
    // every frame.
    startPeriod();
}
