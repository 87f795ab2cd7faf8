// FacebookAnalyticsManager: the Facebook backend (bit Facebook): app events with a value-to-sum of 0 and the
// parameters unchanged.
//
// Ready once FacebookManager says the SDK is initialised: then the waiting events go out and auto-logging
// and advertiser-id collection follow the data-sharing status; a later status change sets both again.
#pragma once

#include "FacebookManager.h"

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/sdk/IFacebookSdk.h"

#include "rx/Subscription.h"

namespace framework {

class FacebookAnalyticsManager : public AnalyticsManager {
public:
    using Inject = framework::Inject<AdsAnalytics, AnalyticsModel, IFacebookSdk, FacebookManager>;

    FacebookAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> model,
        std::shared_ptr<IFacebookSdk> sdk, std::shared_ptr<FacebookManager> facebookManager);

    AnalyticsType analyticsType() const override { return AnalyticsType::Facebook; }
    bool isInitialized() const override { return m_sdk->isInitialized(); }
    void created() override;
    void onShareAnalyticsDataValueSet(AnalyticsStatus status) override;
    void dispose() override;

protected:
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

private:
    void setSharing(bool enabled);

    std::shared_ptr<IFacebookSdk> m_sdk;
    std::shared_ptr<FacebookManager> m_facebookManager;
    rx::Subscription m_disposable;
};

}
