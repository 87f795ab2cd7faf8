/*
 * Registers the channel, then schedules messages at two moments, start and quit. Both go through
 * ScheduleNotification(), the one place where a message's key is tested and set, so callers may
 * ask again freely. A lives message scheduled at start is therefore skipped at quit, since both
 * use the same key.
 */
#include "game/meta/MobileNotifications.h"

#include "game/lives/HeartManager.h"
#include "game/meta/NotificationCenter.h"
#include "game/state/StoredKeys.h"
#include "game/state/TrustedClock.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

void MobileNotifications::start()
{
    // The channel comes first because the sends name it by ChannelId.
    NotificationCenter::of(world()).service().registerChannel(
        { ChannelId, "Default Channel", "Generic notifications", sdk::Importance::High });
    engine::KeyValueStore& store = world().store();
    if (store.getInt(keys::HeartsRecovery) == 0 && store.getInt(keys::Hearts) <= 3) {
        scheduleLivesBack();
        if (heartManager)
            heartManager->EnableThisFeature();
        // With the flag at 1, a later start skips this branch and does not start the countdown
        // again.
        store.setInt(keys::HeartsRecovery, 1);
    }
}

void MobileNotifications::onApplicationQuit()
{
    if (world().store().getInt(keys::Hearts) <= 3)
        scheduleLivesBack();
    ScheduleNotification("\U0001F31F Daily Reward Ready! \U0001F31F", "Claim your daily reward now!", 86400, keys::YourDailyRewardNotificationSent);
    ScheduleNotification("\u2764\uFE0F Free Invisible Heart for 10 minutes! \u2764\uFE0F", "Enjoy unlimited play for 10 minutes!",
        259200, keys::Free10MinHeartsNotificationSent);
}

void MobileNotifications::scheduleLivesBack()
{
    ScheduleNotification("\u2764\uFE0F You got free hearts! \u2764\uFE0F", "Your hearts are recovered!", 10800, keys::YourHeartsRecoveredNotificationSent);
}

void MobileNotifications::ScheduleNotification(const std::string& title, const std::string& text, int delayInSeconds,
    std::string_view notificationKey)
{
    engine::KeyValueStore& store = world().store();
    if (store.hasKey(notificationKey))
        return;
    // Delays count from this call: 10800 seconds are 3 hours, 86400 one day and 259200 three days.
    engine::DateTime fire = TrustedClock::of(world()).utcNow().addSeconds(delayInSeconds);
    auto sent = NotificationCenter::of(world()).service().send(ChannelId, title, text, fire);
    if (!sent) {
        // Not marked as sent, so a later chance schedules it once permitted.
        engine::Log::warning("MobileNotifications: \"{0}\" not scheduled: {1}", title, sent.error());
        return;
    }
    // The key is written after the service has accepted the message, and flushed at once because
    // this can run while the application quits.
    store.setInt(notificationKey, 1);
    store.flush();
}
