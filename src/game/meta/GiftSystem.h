// GiftSystem: ten minutes of infinite hearts every three days, in the main menu.
//
// The start of the current three-day period is kept as packed local date text in "LastHeartInfinityGiftTime"
// (flushed). The first visit starts the first period and sends the 72 h reminder, once per install. Each frame,
// once the period is over, the gift is given (the panel, 600 s of infinite hearts) and a new period starts
// from now: however long the game was closed, one gift is given. A period start later than now or a text
// that cannot be read starts the period again from now, with a warning.
#pragma once


#include "game/state/StoredKeys.h"

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/TimeSpan.h"

class CallNotification;
class HeartSystem;

class GiftSystem final : public engine::Component {
public:
    static constexpr int HeartsTimeDelayMinutes = 4320;
    static constexpr float GiftSeconds = 600;

    engine::DateTime lastHeartTime;
    engine::TimeSpan timeToNextHeart;
    engine::Link<HeartSystem> heartSystem;
    engine::Link<engine::GameObject> GetFreeHearts;
    engine::Link<CallNotification> callNotification;

    static auto links()
    {
        using T = GiftSystem;
        return engine::links(engine::required("heartSystem", &T::heartSystem),
            engine::required("callNotification", &T::callNotification),
            engine::required("GetFreeHearts", &T::GetFreeHearts));
    }

    void start() override;
    void update() override;

private:
    void startPeriod();
};
