// CollectorInhouseSdk: the in-house endpoint's SDK on the desktop: every call is written to the readable
// "inhouse" log, as the stand-in does, and every event is also queued for the real collector.
//
// init() hands the endpoint's address and key (settings of the game, see InhouseAnalyticsSettings) to the
// CollectorClient, which checks the address before it sends anything. Consent comes
// through the tracking options: with every optional item switched off (what the backend sets when data
// sharing is disabled) the client's queue is purged and nothing more is queued; any of them on again
// resumes queuing.
#pragma once

#include "sdk/analytics/LocalInhouseAnalyticsSdk.h"
#include "sdk/collector/CollectorClient.h"

#include "framework/analytics/sdk/IInhouseAnalyticsSdk.h"

#include <memory>
#include <string>

namespace sdk {

class CollectorInhouseSdk final : public framework::IInhouseAnalyticsSdk {
public:
    CollectorInhouseSdk(std::shared_ptr<LocalInhouseAnalyticsSdk> local, std::shared_ptr<CollectorClient> client);

    void setLogging(bool enabled) override;
    void setTrackingOptions(const framework::InhouseTrackingOptions& options) override;
    void trackSessionEvents(bool track) override;
    void init(const std::string& serverUrl, const std::string& apiKey) override;
    void logEvent(const std::string& eventName, const framework::AnalyticsParameters& eventProperties) override;

    CollectorClient& client() { return *m_client; }
    LocalInhouseAnalyticsSdk& local() { return *m_local; }

private:
    std::shared_ptr<LocalInhouseAnalyticsSdk> m_local;
    std::shared_ptr<CollectorClient> m_client;
};

}
