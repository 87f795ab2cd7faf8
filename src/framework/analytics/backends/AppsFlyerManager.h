// AppsFlyerManager: brings the AppsFlyer SDK up before its first frame, keeps the install's attribution data
// and logs ad revenue for the ad adapter; one per World, for the whole run.
//
// Before the first frame: debug mode on when configured, initialise with the key and application id and
// this manager as the attribution target, start, log "AppsFlyer.startSDK". The attribution answer is logged
// through the SDK's log under "onConversionDataSuccess" and kept as conversionDataDictionary() (and given to
// ConversionData, where one is bound); a failure logs "Appsflyer onConversionDataFail, error: <error>" and
// keeps an empty map, and so does an answer the SDK's reader refuses (with a warning naming why).
#pragma once

#include "AppsFlyerConfig.h"

#include "framework/ads/IAdRevenueLogger.h"
#include "framework/analytics/ConversionData.h"
#include "framework/analytics/sdk/IAppsFlyerSdk.h"
#include "framework/composition/Inject.h"
#include "framework/composition/RootSingletonManager.h"

#include <memory>

namespace framework {

class AppsFlyerManager : public RootSingletonManager<AppsFlyerManager>, public IAppsFlyerConversionData, public IAdRevenueLogger {
public:
    using Inject = framework::Inject<IAppsFlyerSdk, AppsFlyerConfig, Optional<ConversionData>>;
    using Interfaces = framework::Interfaces<IAdRevenueLogger>;

    void inject(std::shared_ptr<IAppsFlyerSdk> sdk, std::shared_ptr<AppsFlyerConfig> config,
        std::shared_ptr<ConversionData> conversionData);

    void start() override;
    void onDestroy() override;

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void logAdRevenue(const std::string& monetizationNetworkName, double revenue, const std::string& currency,
        const AnalyticsParameters& additionalParams) override;

    const AnalyticsParameters& conversionDataDictionary() const { return m_conversionDataDictionary; }

private:
    void keep(AnalyticsParameters dictionary);

    std::shared_ptr<IAppsFlyerSdk> m_sdk;
    std::shared_ptr<AppsFlyerConfig> m_config;
    std::shared_ptr<ConversionData> m_conversionData;
    AnalyticsParameters m_conversionDataDictionary;
};

}
