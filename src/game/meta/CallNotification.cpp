/*
 * Prepares notifications at start and passes fixed messages to `newNotification`. Losing focus
 * takes a path of its own, gated by the stored hearts and the `HeartsRestored` mark. Each use of a
 * link is guarded, so an empty one skips its step and the rest still runs.
 */
#include "game/meta/CallNotification.h"

#include "game/lives/HeartManager.h"
#include "game/meta/NewNotification.h"
#include "game/meta/NotificationCenter.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

CallNotification::CallNotification()
{
    expose("RecheckNotification", &CallNotification::RecheckNotification);
}

void CallNotification::start()
{
    auto& service = NotificationCenter::of(world()).service();
    if (service.apiLevel() >= 33) {
        if (newNotification)
            newNotification->RequestAuthorization();
    } else {
        engine::Log::info("Skipping POST_NOTIFICATIONS permission request: Android version is below 13.");
    }
    // Registration is outside the version check, so the channel is set up on older Android
    // versions too.
    if (newNotification)
        newNotification->RegisterNotificationChannel();
    if (isFirstScreen)
        service.cancelAllDisplayed();
}

void CallNotification::onApplicationFocus(bool focused)
{
    if (focused || isFirstScreen)
        return;
    engine::KeyValueStore& store = world().store();
    // With 5 hearts nothing is sent; with 4 the message goes out only while the mark is 0.
    if (store.getInt(keys::Hearts) > 4 || store.getInt(keys::HeartsRestored) != 0)
        return;
    if (newNotification)
        newNotification->SendNotification("Full Lives", "Your lives are now restored!", 2);
    // Set before the countdown is enabled and whether or not a message could be sent; further
    // focus losses return above while it stays nonzero.
    store.setInt(keys::HeartsRestored, 1);
    if (heartManager)
        heartManager->EnableThisFeature();
    engine::Log::info("Notification sent for restored lives!");
}

void CallNotification::DailyReward()
{
    if (newNotification)
        newNotification->SendNotification("\U0001F31F Daily Reward Ready! \U0001F31F", "Claim your daily reward now!", 24);
}

void CallNotification::GiftAfter3Days()
{
    // The last argument is a delay in hours: 72 is three days, as 24 in `DailyReward()` is one.
    if (newNotification)
        newNotification->SendNotification("\U0001F31F Get 10 Free Minutes of Hearts! \U0001F31F",
            "Claim your Infinity Hearts for the next 10 minutes!", 72);
}

void CallNotification::RecheckNotification()
{
    if (newNotification)
        newNotification->RequestAuthorization();
    engine::Log::info("Testing the request, or it is causing a crash");
}
