// LocalAppsFlyerSdk: the desktop stand-in for the AppsFlyer SDK; every call is a line of its "appsflyer" log.
//
// The device id is made at the first start ("<13 digits>-<19 digits>", as AppsFlyer's ids look) and kept in
// the store under kDeviceIdKey; a stored text that is not such an id is replaced by a new one with a warning.
// After startSdk() the attribution answer comes on the main loop in the next frame: by default an organic
// install, {"af_status": "Organic", "af_message": "organic install", "is_first_launch": ...}, first launch
// true only on the first start of the install (counted under kLaunchesKey); Options may give another
// answer's JSON text instead, or an error to report as a failure.
#pragma once

#include "sdk/analytics/AnalyticsCallLog.h"

#include "framework/analytics/sdk/IAppsFlyerSdk.h"

#include "engine/KeyValueStore.h"

#include "rx/MainLoop.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class LocalAppsFlyerSdk final : public framework::IAppsFlyerSdk {
public:
    static constexpr std::string_view kDeviceIdKey = "sdk.appsflyer.device_id";
    static constexpr std::string_view kLaunchesKey = "sdk.appsflyer.launches";

    struct Options {
        // The attribution answer's JSON text instead of the organic one.
        std::optional<std::string> conversionData;
        // Report this failure instead of an answer.
        std::optional<std::string> conversionError;
        // Seeds the digits of a new device id.
        std::uint64_t seed { 1 };
    };

    LocalAppsFlyerSdk(std::shared_ptr<AnalyticsCallLog> log, rx::MainLoop& loop, engine::KeyValueStore& store,
        Options options);

    // True for "<13 digits>-<19 digits>".
    static bool isDeviceId(std::string_view text);

    void setIsDebug(bool debug) override;
    void initSdk(const std::string& devKey, const std::string& appId, framework::IAppsFlyerConversionData* target) override;
    void removeConversionDataTarget(const framework::IAppsFlyerConversionData* target) override;
    void startSdk() override;
    void sendEvent(const std::string& eventName, const framework::TextParameters& eventValues) override;
    void anonymizeUser(bool anonymize) override;
    std::string getAppsFlyerId() const override { return m_deviceId; }
    void logAdRevenue(const std::string& monetizationNetwork, framework::AppsFlyerAdRevenueMediationNetworkType mediationNetwork,
        double eventRevenue, const std::string& revenueCurrency, const framework::TextParameters& additionalParameters) override;
    void aFLog(const std::string& tag, const std::string& message) override;
    engine::Result<framework::AnalyticsParameters> conversionDataToDictionary(const std::string& conversionData) const override;

    AnalyticsCallLog& log() { return *m_log; }
    bool started() const { return m_started; }

private:
    std::string loadOrMakeDeviceId(std::uint64_t seed);
    std::string organicAnswer() const;
    void answerAttribution();

    std::shared_ptr<AnalyticsCallLog> m_log;
    rx::MainLoop& m_loop;
    engine::KeyValueStore& m_store;
    Options m_options;
    std::string m_deviceId;
    framework::IAppsFlyerConversionData* m_target { nullptr };
    rx::Subscription m_answer;
    bool m_firstLaunch { false };
    bool m_started { false };
};

}
