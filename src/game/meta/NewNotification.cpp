/*
 * Wraps the notification service for messages set a whole number of hours ahead. The three steps
 * are separate calls, so the caller asks for permission and registers the channel before sending.
 */
#include "game/meta/NewNotification.h"

#include "game/meta/NotificationCenter.h"
#include "game/state/TrustedClock.h"

#include "engine/Log.h"
#include "engine/World.h"

void NewNotification::RequestAuthorization()
{
    auto& service = NotificationCenter::of(world()).service();
    if (!service.hasPermission())
        service.requestPermission();
}

void NewNotification::RegisterNotificationChannel()
{
    NotificationCenter::of(world()).service().registerChannel(
        { ChannelId, "Default Channel", "Notifications", sdk::Importance::Default });
}

// Only exact hour counts match: 72 gives "heartl", while 71 gives an empty name.
std::string NewNotification::largeIconFor(int hours)
{
    if (hours == 2 || hours == 72)
        return "heartl";
    if (hours == 24)
        return "rewardl";
    return {};
}

void NewNotification::SendNotification(const std::string& title, const std::string& text, int fireTimeInHours)
{
    // The fire time is taken on the UTC clock, so 24 means one full day from now.
    engine::DateTime fire = TrustedClock::of(world()).utcNow().addHours(fireTimeInHours);
    auto sent = NotificationCenter::of(world()).service().send(ChannelId, title, text, fire, largeIconFor(fireTimeInHours));
    if (!sent)
        engine::Log::warning("NewNotification: \"{0}\" not scheduled: {1}", title, sent.error());
}
