// AbstractAdConfig: the ad manager's settings, each field tuned by the remote-config key named beside it.
//
// The fields are public because remote config writes them by key before the manager reads them; code reads
// them through the accessors. The cooldown entries carry their own keys and are bound as configuration
// objects of their own (heldRemoteConfigs). The two load time-outs are offered to adapters; the base flows
// do not read them.
#pragma once

#include "AdCooldownConfig.h"
#include "AdType.h"

#include "framework/remote/RemoteConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace framework {

class AbstractAdConfig : public RemoteConfig {
public:
    std::vector<RemoteFieldBinding> remoteFields() override;
    std::vector<RemoteConfig*> heldRemoteConfigs() override;

    bool resetIntersAfterRewardVideo() const { return m_resetIntersAfterRewardVideo; }
    float adsInterLoadTimeout() const { return m_adsInterLoadTimeout; }
    float adsBannerLoadTimeout() const { return m_adsBannerLoadTimeout; }
    bool enabledInterNeededEvent() const { return m_enabledInterNeededEvent; }
    std::int32_t interstitialReloadTimeoutSec() const { return m_interstitialReloadTimeoutSec; }
    std::int32_t intersitialReloadMaxAttempts() const { return m_interstitialReloadMaxAttempts; }
    bool enableBannerOnStart() const { return m_enableBannerOnStart; }
    BannerPosition bannerPosition() const { return m_bannerPosition; }
    const std::vector<std::shared_ptr<AdCooldownConfig>>& cooldownConfigs() const { return m_cooldownConfigs; }

    bool m_resetIntersAfterRewardVideo { true };                 // "reset_inters_cooldown_after_reward_video"
    float m_adsInterLoadTimeout { 10 };                          // "ads_inter_load_timeout"
    float m_adsBannerLoadTimeout { 10 };                         // "ads_banner_load_timeout"
    bool m_enabledInterNeededEvent { false };                    // "enabled_inter_needed_event"
    std::int32_t m_interstitialReloadTimeoutSec { 5 };           // "interstitial_reload_timeout"
    std::int32_t m_interstitialReloadMaxAttempts { 100 };        // "interstitial_reload_max_attempts"
    bool m_enableBannerOnStart { false };                        // "enable_banner_on_start"
    BannerPosition m_bannerPosition { BannerPosition::Bottom };  // "banner_position"
    std::vector<std::shared_ptr<AdCooldownConfig>> m_cooldownConfigs;
};

}
