// MobileNotifications: the "channel_id" channel and its three one-time messages.
//
// Each one-time message is guarded by a key that is never cleared ("YourHeartsRecoveredNotificationSent",
// "YourDailyRewardNotificationSent", "Free10MinHeartsNotificationSent"), so it is scheduled once per install.
// At start, with "HeartsRecovery" 0 and 3 lives or fewer, the lives message is scheduled and the refill
// countdown started; at quit the lives message (3 lives or fewer), the daily-reward and free-hearts messages.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

class HeartManager;

class MobileNotifications final : public engine::Component {
public:
    static constexpr const char* ChannelId = "channel_id";

    engine::Link<HeartManager> heartManager;

    static auto links()
    {
        using T = MobileNotifications;
        return engine::links(engine::required("heartManager", &T::heartManager));
    }

    void ScheduleNotification(const std::string& title, const std::string& text, int delayInSeconds, std::string_view notificationKey);

    void start() override;
    void onApplicationQuit() override;

private:
    void scheduleLivesBack();
};
