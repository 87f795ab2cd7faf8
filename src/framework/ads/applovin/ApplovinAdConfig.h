// ApplovinAdConfig: the mediation adapter's settings on top of the ad manager's: the SDK key, the ad unit ids
// per platform, verbose logging and the ROAS batch switches.
//
// Plain public members, so remote config and the settings file can write them; code reads the accessors.
// The key and the ids are settings of the installation (sdk::MediationInstaller::adapterConfig takes them from
// data/ads/mediation.json and the environment), never built in: an empty
// key means the SDK is never started and no ad is shown.
#pragma once

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/CrossPlatformKey.h"

#include <cstdint>
#include <string>

namespace framework {

class ApplovinAdConfig : public AbstractAdConfig {
public:
    struct Keys {
        std::string m_maxSdkKey;
        CrossPlatformKey m_bannerAdUnitId;
        CrossPlatformKey m_interstitialAdUnitId;
        CrossPlatformKey m_rewardedlAdUnitId;
    };

    bool verboseLogging() const { return m_verboseLogging; }
    bool sendAdImpressionRoasValueIOS() const { return m_sendAdImpressionRoasValueIOS; }
    bool sendAdImpressionRoasValueAndroid() const { return m_sendAdImpressionRoasValueAndroid; }
    bool sendAdImpressionRoasValueForBanners() const { return m_sendAdImpressionRoasValueForBanners; }
    const std::string& maxSdkKey() const { return m_keys.m_maxSdkKey; }
    const std::string& rewardedAdUnitId() const { return m_keys.m_rewardedlAdUnitId.key(); }
    const std::string& interstitialAdUnitId() const { return m_keys.m_interstitialAdUnitId.key(); }
    const std::string& bannerAdUnitId() const { return m_keys.m_bannerAdUnitId.key(); }
    std::int32_t adImpressionRoasValueCacheCount() const { return m_adImpressionRoasValueCacheCount; }

    Keys m_keys;
    bool m_verboseLogging { false };
    bool m_sendAdImpressionRoasValueIOS { true };
    bool m_sendAdImpressionRoasValueAndroid { true };
    bool m_sendAdImpressionRoasValueForBanners { false };
    std::int32_t m_adImpressionRoasValueCacheCount { 20 };
};

}
