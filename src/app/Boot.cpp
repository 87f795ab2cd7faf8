/*
 * Assembles the application's dependency container from an ordered list of installers, then
 * reports on the running services as text lines. Boot settings and environment variables flow into
 * bindings through the three installers defined here, and the framework's own installers build on
 * those bindings. Once the start object exists, nothing here keeps an owning pointer to it. The
 * reporting functions look their service up through the world on every call, so they hold no
 * state.
 */
#include "Boot.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/analytics/backends/AppsFlyerConfig.h"
#include "framework/analytics/backends/AppsflyerInstaller.h"
#include "framework/analytics/backends/FacebookInstaller.h"
#include "framework/analytics/backends/InhouseAnalyticsSettings.h"
#include "framework/ads/applovin/ApplovinAdInstaller.h"
#include "framework/ads/applovin/ApplovinAdManager.h"
#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/firebase/FirebaseInstaller.h"
#include "framework/firebase/FirebaseManager.h"
#include "framework/loading/CoreLoadingInstaller.h"
#include "framework/utils/NetworkExtension.h"

#include "sdk/FirebaseStandIn.h"
#include "sdk/analytics/AnalyticsSdks.h"
#include "sdk/mediation/MediationInstaller.h"

#include "engine/TextFormat.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace app {

namespace {

// The application's settings for the framework. The internet probe's address may be replaced for a test
// network through $COILIX_INTERNET_CHECK_URL (only http and https addresses are used).
class SettingsInstaller : public framework::Installer {
public:
    void installBindings(framework::Container& container) override
    {
        auto network = std::make_shared<framework::NetworkSettings>();
        // A variable set to an empty string counts as unset, so the address NetworkSettings starts
        // with stays in place.
        if (const char* url = std::getenv("COILIX_INTERNET_CHECK_URL"); url && *url)
            network->internetCheckUrl = url;
        container.bind<framework::NetworkSettings>().fromInstance(network);
    }
    std::string name() const override { return "SettingsInstaller"; }
};

// The platform's SDKs: on the desktop, the stand-ins.
class PlatformInstaller : public framework::Installer {
public:
    explicit PlatformInstaller(BootSettings settings)
        : m_settings(std::move(settings))
    {
    }
    void installBindings(framework::Container& container) override
    {
        sdk::FirebaseStandInSettings firebase;
        // An explicit remoteConfig wins over the shipped template. With gameData "data" and no
        // remoteConfig the result is "data/remote_config.json"; with both empty the template stays
        // an empty string, not a bare relative "remote_config.json".
        firebase.remoteTemplate = m_settings.remoteConfig.empty() && !m_settings.gameData.empty()
            ? (m_settings.gameData / "remote_config.json").string()
            : m_settings.remoteConfig;
        // The factory captures the settings by value because the local is gone when
        // installBindings() returns, while the factory may run later. The needs list names the
        // same two types the factory resolves, so keep the two in step when the factory starts to
        // use another service.
        container.bind<framework::IFirebaseSdk>()
            .fromMethod<framework::IFirebaseSdk>([firebase](framework::Container& c) {
                auto world = c.resolve<engine::World>();
                return std::make_shared<sdk::FirebaseStandIn>(*c.resolve<rx::MainLoop>(), world->store(), firebase);
            })
            .needs<engine::World, rx::MainLoop>()
            .asSingle();
    }
    std::string name() const override { return "PlatformInstaller"; }

private:
    // An own copy, since bootFramework() takes its settings by reference and its default argument
    // is a temporary that ends with the call.
    BootSettings m_settings;
};

// Treats an unset and an empty variable alike, so callers test only for an empty string. The value
// is copied out of the environment block, so the result stays valid if the environment changes
// later.
std::string environment(const char* name, std::string fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// The analytics SDKs (the stand-ins, writing their JSON-lines logs) and their settings.
class AnalyticsSdkInstaller : public framework::Installer {
public:
    AnalyticsSdkInstaller(std::optional<std::filesystem::path> logDir, std::optional<std::filesystem::path> collectorQueue)
        : m_logDir(std::move(logDir))
        , m_collectorQueue(std::move(collectorQueue))
    {
    }
    void installBindings(framework::Container& container) override
    {
        // Initialised by position: the log directory comes first, and the collector stays empty
        // unless both conditions below hold.
        sdk::AnalyticsSdkOptions options { m_logDir, {}, {}, {} };
        // A collector only where one is named: a desktop game without one keeps no queue it cannot send.
        if (m_collectorQueue && !environment("COILIX_INHOUSE_URL").empty()) {
            sdk::CollectorSettings collector;
            collector.queueFile = *m_collectorQueue;
            options.collector = collector;
        }
        // The world is dereferenced unchecked, so the container must already belong to one. The
        // SDK set is made here at once, and the interfaces bound below come from this one object,
        // which collectorLines() later resolves by its concrete type.
        auto sdks = std::make_shared<sdk::AnalyticsSdks>(*container.world(), std::move(options));
        container.bind<sdk::AnalyticsSdks>().fromInstance(sdks);
        container.bind<framework::IFacebookSdk>().fromInstance(sdks->facebook);
        container.bind<framework::IAppsFlyerSdk>().fromInstance(sdks->appsFlyer);
        container.bind<framework::IInhouseAnalyticsSdk>().fromInstance(sdks->inhouseSdk());
        container.bind<framework::IByteBrewSdk>().fromInstance(sdks->byteBrew);
        container.bind<framework::IFirebaseAnalyticsSdk>().fromInstance(sdks->firebase);

        auto appsFlyer = std::make_shared<framework::AppsFlyerConfig>();
        // An unset variable gives an empty key, which goes into both entries of the pair. Of the
        // two application ids below, only the second can be replaced from the environment.
        const std::string devKey = environment("COILIX_APPSFLYER_DEV_KEY");
        appsFlyer->Key = { devKey, devKey };
        appsFlyer->AppId = { "com.coilix.game", environment("COILIX_APPSFLYER_APP_ID", "com.coilix.game") };
        container.bind<framework::AppsFlyerConfig>().fromInstance(appsFlyer);
        auto inhouse = std::make_shared<framework::InhouseAnalyticsSettings>();
        const std::string key = environment("COILIX_INHOUSE_KEY");
        inhouse->AmplitudeKey = { key, key };
        // The same variable decides above whether a collector is set up, and it is empty here when
        // unset.
        inhouse->ProdUrl = environment("COILIX_INHOUSE_URL");
        container.bind<framework::InhouseAnalyticsSettings>().fromInstance(inhouse);
    }
    std::string name() const override { return "AnalyticsSdkInstaller"; }

private:
    std::optional<std::filesystem::path> m_logDir;
    std::optional<std::filesystem::path> m_collectorQueue;
};

}

void bootFramework(engine::World& world, const BootSettings& settings)
{
    // Assigned inside the build callback and read after it, so this relies on build() running the
    // callback before it returns.
    framework::ContainerContext* context = nullptr;
    world.build([&] {
        context = &world.createObject("SceneContext").addComponent<framework::ContainerContext>();
        // The order puts bindings ahead of the installers that deal with the same service: the
        // Firebase SDK before FirebaseInstaller, the analytics SDKs before the ads, AppsFlyer and
        // Facebook installers, and mediation before its adapter. Keep a new installer behind the
        // ones whose bindings it uses.
        context->addInstaller(std::make_unique<SettingsInstaller>());
        context->addInstaller(std::make_unique<framework::CoreInstaller>());
        context->addInstaller(std::make_unique<framework::CoreLoadingInstaller>(framework::CoreLoadingInstaller::defaultTemplate()));
        context->addInstaller(std::make_unique<PlatformInstaller>(settings));
        context->addInstaller(std::make_unique<framework::FirebaseInstaller>(std::make_shared<framework::FirebaseConfig>()));
        context->addInstaller(std::make_unique<AnalyticsSdkInstaller>(settings.analyticsLogDir, settings.collectorQueueFile));
        context->addInstaller(std::make_unique<framework::AdsInstaller>(framework::AdsInstaller::applicationBackends()));
        context->addInstaller(std::make_unique<framework::AppsflyerInstaller>());
        context->addInstaller(std::make_unique<framework::FacebookInstaller>());
        context->addInstaller(std::make_unique<sdk::MediationInstaller>(settings.ads));
        context->addInstaller(std::make_unique<framework::ApplovinAdInstaller>(sdk::MediationInstaller::adapterConfig(settings.ads)));
    });
    // The listener stays registered with the world and may be called after the context is
    // destroyed. It therefore holds a Ref and asks it each time; once the context is gone, a scene
    // load is simply not noted.
    engine::Ref<framework::ContainerContext> alive(context);
    world.scenes().addLoadedListener([alive](const std::string& scene) {
        if (auto* c = alive.get())
            c->journal().note(engine::format("Scene \"{0}\" loaded", scene));
    });
}

std::vector<std::string> bootSteps(const engine::World& world)
{
    auto* context = world.findObjectOfType<framework::ContainerContext>();
    return context ? context->journal().lines() : std::vector<std::string> {};
}

std::vector<std::string> collectorLines(engine::World& world)
{
    auto* context = world.findObjectOfType<framework::ContainerContext>();
    if (!context)
        return {};
    // A context whose container has no such binding gives an empty list, just as a missing context
    // does.
    auto sdks = context->container().tryResolve<sdk::AnalyticsSdks>();
    if (!sdks)
        return {};
    if (!sdks->collector)
        return { "In-house collector: none ($COILIX_INHOUSE_URL is not set)" };
    const sdk::CollectorClient& client = *sdks->collector;
    // Words stand in for an empty host or answer, so a line can read "In-house collector at no
    // valid address: 3 queued, last answer none yet".
    const std::string host = client.host().empty() ? std::string("no valid address") : client.host();
    const std::string answer = client.lastAnswer().empty() ? std::string("none yet") : client.lastAnswer();
    return { engine::format("In-house collector at {0}: {1} queued, last answer {2}", host, client.queuedCount(), answer) };
}

std::vector<std::string> analyticsEventLines(engine::World& world)
{
    std::vector<std::string> lines;
    for (const framework::RecentAnalyticsEvent& event : framework::AdsAnalytics::instance(world)->recentEvents()) {
        std::string backends;
        // The separator goes in front of each name but the first, so "A" and "B" become "A, B"
        // with nothing to trim; an event that reached no backend shows "none".
        for (const std::string& backend : event.backends)
            backends += (backends.empty() ? "" : ", ") + backend;
        lines.push_back(engine::format("Event {0} [{1}] -> {2}", event.name, framework::toString(event.mask), backends.empty() ? std::string("none") : backends));
    }
    return lines;
}

std::vector<std::string> remoteValueLines(engine::World& world)
{
    std::vector<std::string> lines;
    auto* firebase = framework::FirebaseManager::instance(world);
    if (!firebase)
        return lines;
    // Readiness and fetching are reported independently. A successful fetch is tested first, so
    // "fetch failed" means tried without success: ready, not fetched but tried gives "Remote
    // config: ready, fetch failed".
    lines.push_back(engine::format("Remote config: {0}, {1}", firebase->ready().value() ? "ready" : "not ready",
        firebase->fetched().value() ? "fetched" : (firebase->fetchTried().value() ? "fetch failed" : "not fetched")));
    for (const framework::RemoteValueLine& value : firebase->remoteValues())
        lines.push_back(engine::format("  {0} = {1} ({2})", value.key, value.valueJson, std::string(framework::remoteValueSourceName(value.source))));
    return lines;
}


namespace {

const char* unitStateName(framework::ApplovinAdManager::UnitState state)
{
    using State = framework::ApplovinAdManager::UnitState;
    // There is no default case, so compilers that check enum switches can point out a state added
    // without a name. The "?" below covers values outside the enumerators.
    switch (state) {
    case State::Idle: return "idle";
    case State::WaitingForNetwork: return "waiting for the network";
    case State::Loading: return "loading";
    case State::Loaded: return "loaded";
    case State::Retrying: return "retrying";
    case State::Showing: return "showing";
    case State::Failed: return "failed";
    }
    return "?";
}

}

std::vector<std::string> adsLines(engine::World& world)
{
    auto manager = framework::runService<framework::ApplovinAdManager>(world);
    if (!manager)
        return {};
    std::vector<std::string> lines;
    // Read once, so the countdowns of all three formats are measured from the same moment.
    const double now = world.time().time();
    for (framework::MaxAdFormat format : { framework::MaxAdFormat::Rewarded, framework::MaxAdFormat::Interstitial, framework::MaxAdFormat::Banner }) {
        const auto& status = manager->status(format);
        std::string line = engine::format("Ad {0}: {1}, {2} retries", framework::maxAdFormatName(format), unitStateName(status.state), status.retryAttempt);
        // The due time is used only while a retry is pending, and must be on the same clock as
        // world.time(). Due at 12.5 with now at 10.0 shows "next in 2.5 s"; once now passes 12.5,
        // the clamp shows 0.0 instead of a negative wait.
        if (status.state == framework::ApplovinAdManager::UnitState::Retrying)
            line += engine::format(", next in {0:F1} s", std::max(0.0, status.retryDueAt - now));
        lines.push_back(std::move(line));
    }
    // Completion is asked of the manager by id, while the type and length in seconds come from the
    // cooldown's configuration.
    for (const auto& cooldown : manager->config().cooldownConfigs())
        lines.push_back(engine::format("Ad cooldown {0} ({1}, {2} s): {3}", cooldown->id(), framework::adTypeName(cooldown->adsType()), cooldown->cooldown(),
            manager->isCooldownCompleted(cooldown->id()) ? "completed" : "running"));
    for (const std::string& report : manager->recentReports())
        lines.push_back("Ad report: " + report);
    return lines;
}

}
