// LocalByteBrewSdk: the desktop stand-in for the ByteBrew SDK; every call is a line of its "bytebrew" log.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/sdk/IByteBrewSdk.h"

#include <memory>

namespace sdk {

class LocalByteBrewSdk final : public framework::IByteBrewSdk {
public:
    explicit LocalByteBrewSdk(std::shared_ptr<AnalyticsCallLog> log);

    void initializeByteBrew() override;
    bool isInitialized() const override { return m_initialized; }
    void newCustomEvent(const std::string& eventName, const framework::TextParameters& parameters) override;

    AnalyticsCallLog& log() { return *m_log; }

private:
    std::shared_ptr<AnalyticsCallLog> m_log;
    bool m_initialized { false };
};

}
