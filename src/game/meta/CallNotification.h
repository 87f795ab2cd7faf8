// CallNotification: the start-up set-up of the local notifications and the messages the menu sends.
//
// Before its first frame it asks for the permission from API level 33 on (otherwise it logs that it skips
// the request), registers "default_channel" and, on the first screen, drops the notifications already shown.
// Losing focus with lives missing ("Hearts" 4 or less, "HeartsRestored" 0, not the first screen) sends
// "Full Lives" in 2 h once per missing-lives episode and starts the refill countdown.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class HeartManager;
class NewNotification;

class CallNotification final : public engine::Component {
public:
    CallNotification();

    engine::Setting<bool> isFirstScreen;
    engine::Link<NewNotification> newNotification;
    engine::Link<HeartManager> heartManager;

    static auto links()
    {
        using T = CallNotification;
        return engine::links(engine::required("newNotification", &T::newNotification),
            engine::required("heartManager", &T::heartManager),
            engine::setting("isFirstScreen", &T::isFirstScreen, false));
    }

    void DailyReward();
    void GiftAfter3Days();
    void RecheckNotification();

    void start() override;
    void onApplicationFocus(bool focused) override;
};
