// AmplitudeAnalyticsManager: the in-house endpoint's backend (bit Inhouse), through its Amplitude-style SDK.
//
// Made: SDK logging on, the tracking options for the status, then init with the production address and the
// platform's key. Tracking options: city, IP address, IDFA, country, carrier and ADID are switched off while
// the status does not count as enabled and on while it does; IDFV is never switched off; session events are
// tracked. A status change applies the options again. Always ready; events go out with their parameters as
// they are.
#pragma once

#include "InhouseAnalyticsSettings.h"

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/sdk/IInhouseAnalyticsSdk.h"
#include "framework/composition/Inject.h"

namespace framework {

class AmplitudeAnalyticsManager : public AnalyticsManager {
public:
    using Inject = framework::Inject<AdsAnalytics, AnalyticsModel, IInhouseAnalyticsSdk, InhouseAnalyticsSettings>;

    AmplitudeAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> model,
        std::shared_ptr<IInhouseAnalyticsSdk> sdk, std::shared_ptr<InhouseAnalyticsSettings> settings);

    static InhouseTrackingOptions trackingOptionsFor(AnalyticsStatus status);

    AnalyticsType analyticsType() const override { return AnalyticsType::Inhouse; }
    bool isInitialized() const override { return true; }
    void created() override;
    void onShareAnalyticsDataValueSet(AnalyticsStatus status) override;

protected:
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

private:
    void applyTrackingOptions(AnalyticsStatus status);

    std::shared_ptr<IInhouseAnalyticsSdk> m_sdk;
    std::shared_ptr<InhouseAnalyticsSettings> m_settings;
};

}
