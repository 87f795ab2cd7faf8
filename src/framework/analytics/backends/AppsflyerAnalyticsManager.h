// AppsflyerAnalyticsManager: the AppsFlyer backend (bit Appsflyer): events as text maps (BackendValues.h).
// Always ready; a Disabled status anonymises the user, also when the backend is made under it.
#pragma once

#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/sdk/IAppsFlyerSdk.h"
#include "framework/composition/Inject.h"

namespace framework {

class AppsflyerAnalyticsManager : public AnalyticsManager {
public:
    using Inject = framework::Inject<AdsAnalytics, AnalyticsModel, IAppsFlyerSdk>;

    AppsflyerAnalyticsManager(std::shared_ptr<AdsAnalytics> analytics, std::shared_ptr<AnalyticsModel> model,
        std::shared_ptr<IAppsFlyerSdk> sdk);

    AnalyticsType analyticsType() const override { return AnalyticsType::Appsflyer; }
    bool isInitialized() const override { return true; }
    void created() override;
    void onShareAnalyticsDataValueSet(AnalyticsStatus status) override;

protected:
    void sendEvent(const std::string& customEvent, const AnalyticsParameters& customEventParams) override;

private:
    std::shared_ptr<IAppsFlyerSdk> m_sdk;
};

}
