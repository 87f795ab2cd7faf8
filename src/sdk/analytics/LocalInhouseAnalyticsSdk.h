// LocalInhouseAnalyticsSdk: the desktop stand-in for the in-house endpoint's SDK; every call is a line of its
// "inhouse" log instead of a request to the collector.
//
// The endpoint's address is written down; the key never is (only whether one was given). An event logged
// before init() is written with "beforeInit": true, so a wrong start-up order shows in the log.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/sdk/IInhouseAnalyticsSdk.h"

#include <memory>

namespace sdk {

class LocalInhouseAnalyticsSdk final : public framework::IInhouseAnalyticsSdk {
public:
    explicit LocalInhouseAnalyticsSdk(std::shared_ptr<AnalyticsCallLog> log);

    void setLogging(bool enabled) override;
    void setTrackingOptions(const framework::InhouseTrackingOptions& options) override;
    void trackSessionEvents(bool track) override;
    void init(const std::string& serverUrl, const std::string& apiKey) override;
    void logEvent(const std::string& eventName, const framework::AnalyticsParameters& eventProperties) override;

    AnalyticsCallLog& log() { return *m_log; }
    const framework::InhouseTrackingOptions& trackingOptions() const { return m_trackingOptions; }
    bool initialized() const { return m_initialized; }

private:
    std::shared_ptr<AnalyticsCallLog> m_log;
    framework::InhouseTrackingOptions m_trackingOptions;
    bool m_initialized { false };
};

}
