/*
 * Queues the installers an ads run needs on one container context and later hands out the
 * mediation object from that context. bootAds only registers installers, so mediationOf gives null
 * until the context has started. One script feeds both the mediation installer and, through
 * adapterConfig, the ad adapter, which keeps the two sides in agreement.
 */
#include "AdsBoot.h"

#include "framework/ads/applovin/ApplovinAdInstaller.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/CoreLoadingInstaller.h"
#include "framework/utils/NetworkExtension.h"

#include "sdk/mediation/MediationInstaller.h"
#include "sdk/mediation/MediationSdk.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace testing_support {

sdk::MediationScript answeringScript()
{
    sdk::MediationScript script;
    script.loadLatencySeconds = 0;
    script.autoClose = true;
    script.rewardedSeconds = 1;
    script.interstitialCloseAfterSeconds = 1;
    script.sdkKey = "test-key";
    script.rewardedAdUnit = "test-rewarded";
    script.interstitialAdUnit = "test-interstitial";
    script.bannerAdUnit = "test-banner";
    return script;
}

namespace {

// Binds a NetworkSettings that differs from a default one only in the page the internet probe
// asks.
class ProbeAddressInstaller : public framework::Installer {
public:
    explicit ProbeAddressInstaller(std::string url)
        : m_url(std::move(url))
    {
    }
    void installBindings(framework::Container& container) override
    {
        auto settings = std::make_shared<framework::NetworkSettings>();
        settings->internetCheckUrl = m_url;
        container.bind<framework::NetworkSettings>().fromInstance(settings);
    }

private:
    std::string m_url;
};

}

void bootAds(engine::World& world, const sdk::MediationScript& script, const std::string& internetCheckUrl)
{
    auto& object = world.createObject("SceneContext");
    auto& context = object.addComponent<framework::ContainerContext>();
    // An empty address adds no installer here, so bootAds itself then binds no NetworkSettings.
    if (!internetCheckUrl.empty())
        context.addInstaller(std::make_unique<ProbeAddressInstaller>(internetCheckUrl));
    context.addInstaller(std::make_unique<framework::CoreInstaller>());
    context.addInstaller(std::make_unique<framework::AdsInstaller>());
    context.addInstaller(std::make_unique<sdk::MediationInstaller>(script));
    context.addInstaller(std::make_unique<framework::ApplovinAdInstaller>(sdk::MediationInstaller::adapterConfig(script)));
    context.addInstaller(std::make_unique<framework::CoreLoadingInstaller>(framework::CoreLoadingInstaller::defaultTemplate()));
}

sdk::MediationSdk* mediationOf(engine::World& world)
{
    auto* context = world.findObjectOfType<framework::ContainerContext>();
    // A context still waiting for its start counts as no mediation: its container is not asked at
    // all.
    if (!context || !context->started())
        return nullptr;
    // The caller gets a bare pointer that owns nothing, so it must not be kept beyond the life of
    // the world.
    return context->container().tryResolve<sdk::MediationSdk>().get();
}

}
