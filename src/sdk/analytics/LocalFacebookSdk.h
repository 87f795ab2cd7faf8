// LocalFacebookSdk: the desktop stand-in for the Facebook SDK; every call is a line of its "facebook" log.
//
// init() answers on the main loop after Options::initSeconds of real time (the next frame at 0), having
// worked or not as Options::initSucceeds says, so both the wait and the failure can be run. App events are
// written with their parameters as given.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/sdk/IFacebookSdk.h"

#include "rx/MainLoop.h"

#include <memory>

namespace sdk {

class LocalFacebookSdk final : public framework::IFacebookSdk {
public:
    struct Options {
        bool initSucceeds { true };
        double initSeconds { 0 };
    };

    LocalFacebookSdk(std::shared_ptr<AnalyticsCallLog> log, rx::MainLoop& loop, Options options);

    bool isInitialized() const override { return m_initialized; }
    void init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void activateApp() override;
    void logAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
        const framework::AnalyticsParameters& parameters) override;
    void setAutoLogAppEventsEnabled(bool enabled) override;
    void setAdvertiserIdCollectionEnabled(bool enabled) override;

    AnalyticsCallLog& log() { return *m_log; }

private:
    std::shared_ptr<AnalyticsCallLog> m_log;
    rx::MainLoop& m_loop;
    Options m_options;
    rx::Subscription m_initAnswer;
    bool m_initialized { false };
};

}
