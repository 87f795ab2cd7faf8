// IFacebookSdk: what the application asks of the Facebook SDK: bring-up, app events and the two data-sharing
// switches.
//
// init() answers once, on the main loop, through onInitComplete; isInitialized() then says whether it
// worked. onHideUnity is told when the SDK covers the game view (false) and gives it back (true).
#pragma once

#include "framework/analytics/AnalyticsParameters.h"

#include <functional>
#include <optional>
#include <string>

namespace framework {

class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;

    virtual bool isInitialized() const = 0;
    virtual void init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void activateApp() = 0;
    virtual void logAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
        const AnalyticsParameters& parameters)
        = 0;
    virtual void setAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void setAdvertiserIdCollectionEnabled(bool enabled) = 0;
};

}
