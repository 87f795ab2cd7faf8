// MobileNotifications: the "channel_id" channel and its three one-time messages.
//
// Each one-time message is guarded by a key that is never cleared ("YourHeartsRecoveredNotificationSent",
// "YourDailyRewardNotificationSent", "Free10MinHeartsNotificationSent"), so it is scheduled once per install.
// At start, with "HeartsRecovery" 0 and 3 lives or fewer, the lives message is scheduled and the refill
// countdown started; at quit the lives message (3 lives or fewer), the daily-reward and free-hearts messages.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class HeartManager;

class MobileNotifications final : public engine::Component {
public:
    static constexpr const char* ChannelId = "channel_id";
    static constexpr const char* HeartsKey = "YourHeartsRecoveredNotificationSent";
    static constexpr const char* DailyKey = "YourDailyRewardNotificationSent";
    static constexpr const char* FreeHeartsKey = "Free10MinHeartsNotificationSent";

    engine::Link<HeartManager> heartManager;

    static auto links()
    {
        using T = MobileNotifications;
        return engine::links(engine::required("heartManager", &T::heartManager));
    }

    void ScheduleNotification(const std::string& title, const std::string& text, int delayInSeconds, const std::string& notificationKey);

    void start() override;
    void onApplicationQuit() override;

private:
    void scheduleLivesBack();
};
