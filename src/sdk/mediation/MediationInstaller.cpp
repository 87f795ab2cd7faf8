/*
 * Registers one simulated ad SDK object and lets the ad and reachability interfaces resolve to
 * that same object, so both answer from one script. The object gets the container's main loop and
 * a copy of the installer's script. adapterConfig() stands apart from the bindings: it needs no
 * installer instance and merges a script with the environment into the ad adapter's settings.
 */
#include "MediationInstaller.h"
#include "MediationSdk.h"

#include "framework/composition/Container.h"

#include "engine/World.h"

#include <cstdlib>

namespace sdk {

namespace {

// A variable that is set but empty still replaces the fallback, since only a null from getenv
// counts as unset.
std::string setting(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    return value ? std::string(value) : fallback;
}

framework::CrossPlatformKey both(std::string id)
{
    return { id, id };
}

}

void MediationInstaller::installBindings(framework::Container& container)
{
    // The factory captures this copy and not the installer, so it does not depend on the installer
    // still existing when it runs.
    MediationScript script = m_script;
    container.bind<MediationSdk>()
        .fromMethod<MediationSdk>([script](framework::Container& c) { return std::make_shared<MediationSdk>(c.resolve<rx::MainLoop>(), script); })
        .needs<rx::MainLoop>()
        .asSingle();
    container.bind<framework::IMaxSdk>()
        .fromMethod<MediationSdk>([](framework::Container& c) { return c.resolve<MediationSdk>(); })
        .needs<MediationSdk>()
        .asCached();
    container.bind<framework::INetworkReachability>()
        .fromMethod<MediationSdk>([](framework::Container& c) { return c.resolve<MediationSdk>(); })
        .needs<MediationSdk>()
        .asCached();
}

std::shared_ptr<framework::ApplovinAdConfig> MediationInstaller::adapterConfig(const MediationScript& script)
{
    auto config = std::make_shared<framework::ApplovinAdConfig>();
    config->m_keys.m_maxSdkKey = setting("COILIX_MAX_SDK_KEY", script.sdkKey);
    config->m_keys.m_rewardedlAdUnitId = both(setting("COILIX_MAX_REWARDED_AD_UNIT", script.rewardedAdUnit));
    config->m_keys.m_interstitialAdUnitId = both(setting("COILIX_MAX_INTERSTITIAL_AD_UNIT", script.interstitialAdUnit));
    config->m_keys.m_bannerAdUnitId = both(setting("COILIX_MAX_BANNER_AD_UNIT", script.bannerAdUnit));
    // The top edge: both scenes keep their top bars below it, while the menu's bottom bar and the
    // level's boosters sit on the bottom edge.
    config->m_bannerPosition = framework::BannerPosition::Top;
    config->m_cooldownConfigs = {
        std::make_shared<framework::AdCooldownConfig>("inter", framework::AdType::Inter, 60.0f),
        std::make_shared<framework::AdCooldownConfig>("reward", framework::AdType::Reward, 0.0f),
    };
    return config;
}

}
