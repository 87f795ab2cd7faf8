/*
 * Tells remote config which settings it can write and under which keys: plain fields are bound one
 * by one, while cooldown entries are handed over as separate configuration objects.
 */
#include "AbstractAdConfig.h"

namespace framework {

std::vector<RemoteFieldBinding> AbstractAdConfig::remoteFields()
{
    // Pairs each position's name with its number; a position added to the enum needs an entry here
    // too.
    EnumType bannerPosition { "BannerPosition", { { "Top", static_cast<std::int32_t>(BannerPosition::Top) }, { "Bottom", static_cast<std::int32_t>(BannerPosition::Bottom) } } };
    return {
        remoteField<RemoteBoolField>(m_resetIntersAfterRewardVideo, "reset_inters_cooldown_after_reward_video"),
        remoteField<RemoteFloatField>(m_adsInterLoadTimeout, "ads_inter_load_timeout"),
        remoteField<RemoteFloatField>(m_adsBannerLoadTimeout, "ads_banner_load_timeout"),
        remoteField<RemoteBoolField>(m_enabledInterNeededEvent, "enabled_inter_needed_event"),
        remoteField<RemoteIntField>(m_interstitialReloadTimeoutSec, "interstitial_reload_timeout"),
        remoteField<RemoteIntField>(m_interstitialReloadMaxAttempts, "interstitial_reload_max_attempts"),
        remoteField<RemoteBoolField>(m_enableBannerOnStart, "enable_banner_on_start"),
        remoteEnumField(m_bannerPosition, "banner_position", std::move(bannerPosition)),
    };
}

std::vector<RemoteConfig*> AbstractAdConfig::heldRemoteConfigs()
{
    std::vector<RemoteConfig*> held;
    for (auto& entry : m_cooldownConfigs) {
        // Empty slots are left out, so callers get no null pointers. The entries stay owned by
        // m_cooldownConfigs.
        if (entry)
            held.push_back(entry.get());
    }
    return held;
}

}
