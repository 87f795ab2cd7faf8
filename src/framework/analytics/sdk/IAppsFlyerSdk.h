// IAppsFlyerSdk: what the application asks of the AppsFlyer SDK: bring-up with the attribution callback,
// events as text maps, the device id, anonymising the user and the ad-revenue module.
//
// After startSdk() the SDK answers the attribution question once, on the main loop, through the target
// given to initSdk(): onConversionDataSuccess with the data as JSON text, or onConversionDataFail.
// conversionDataToDictionary() is the SDK's own reader of that text.
#pragma once

#include "TextParameters.h"

#include "framework/analytics/AnalyticsParameters.h"

#include "engine/Result.h"

#include <string>

namespace framework {

class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
};

// The mediation a revenue came through (the SDK's own list; the application uses one).
enum class AppsFlyerAdRevenueMediationNetworkType { ApplovinMax };

class IAppsFlyerSdk {
public:
    virtual ~IAppsFlyerSdk() = default;

    virtual void setIsDebug(bool debug) = 0;
    // `target` hears the attribution answer unless it is removed first (a target that goes away removes itself).
    virtual void initSdk(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* target) = 0;
    virtual void removeConversionDataTarget(const IAppsFlyerConversionData* target) = 0;
    virtual void startSdk() = 0;
    virtual void sendEvent(const std::string& eventName, const TextParameters& eventValues) = 0;
    virtual void anonymizeUser(bool anonymize) = 0;
    virtual std::string getAppsFlyerId() const = 0;
    virtual void logAdRevenue(const std::string& monetizationNetwork, AppsFlyerAdRevenueMediationNetworkType mediationNetwork,
        double eventRevenue, const std::string& revenueCurrency, const TextParameters& additionalParameters)
        = 0;

    // The SDK's log, under a tag.
    virtual void aFLog(const std::string& tag, const std::string& message) = 0;
    // The attribution text as a map: a JSON object whose values are text, numbers, booleans or null. Nested
    // objects and arrays are kept as their JSON text.
    virtual engine::Result<AnalyticsParameters> conversionDataToDictionary(const std::string& conversionData) const = 0;
};

}
