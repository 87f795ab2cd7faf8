// The analytics hub's hot path: 10,000 events, each with the game's standard parameters, through the hub to
// all five backends on their JSON-lines stand-ins (a real log file per backend in a scratch folder, handed
// to the stand-ins' writer thread once a frame as the game does). Goal: <= 3 us per event on the main thread
// (the writer's own work, building the JSON and writing it, is not on it). The second case hands the same
// events to SDKs that keep nothing, so the hub's and the backends' own share shows apart from the stand-ins'.
#include "support/ScratchFile.h"

#include "sdk/analytics/AnalyticsSdks.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/analytics/backends/AppsflyerInstaller.h"
#include "framework/analytics/backends/FacebookInstaller.h"
#include "framework/analytics/backends/InhouseAnalyticsSettings.h"
#include "framework/composition/Container.h"
#include "framework/composition/CoreInstaller.h"

#include "rx/MainLoop.h"
#include "rx/ReactiveProperty.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Silences the engine log for as long as the object lives, so that printing log lines does not
// enter the timing. Construction swaps the sink in and destruction puts back whichever one was
// there before. Two of these alive at once must end in the reverse order of their creation, or the
// later restore would install a pointer to a sink that is already gone.
class QuietLog final : public engine::LogSink {
public:
    QuietLog() { m_previous = engine::Log::setSink(this); }
    ~QuietLog() override { engine::Log::setSink(m_previous); }
    void write(engine::LogLevel, std::string_view) override { }

private:
    engine::LogSink* m_previous { nullptr };
};

// Readiness that holds from the first call: isReady() is constant, and subscribers are attached to
// a property that starts true and that nothing here changes.
struct AlwaysReady : framework::IFirebaseReadiness {
    rx::ReactiveProperty<bool> ready { true };
    bool isReady() const override { return true; }
    rx::Subscription subscribeReadyChanges(std::function<void(const bool&)> observer) override { return ready.subscribe(std::move(observer)); }
};

struct NullFacebook : framework::IFacebookSdk {
    bool isInitialized() const override { return true; }
    // Answers inside the call itself, before init() returns, so a caller must be prepared for
    // re-entry. `done` is called unchecked: an empty std::function would throw
    // std::bad_function_call.
    void init(std::function<void()> done, std::function<void(bool)>) override { done(); }
    void activateApp() override { }
    void logAppEvent(const std::string&, std::optional<float>, const framework::AnalyticsParameters&) override { }
    void setAutoLogAppEventsEnabled(bool) override { }
    void setAdvertiserIdCollectionEnabled(bool) override { }
};
struct NullAppsFlyer : framework::IAppsFlyerSdk {
    void setIsDebug(bool) override { }
    void initSdk(const std::string&, const std::string&, framework::IAppsFlyerConversionData*) override { }
    void removeConversionDataTarget(const framework::IAppsFlyerConversionData*) override { }
    void startSdk() override { }
    // The values arrive already in the text form this interface takes, so the cost of converting
    // them falls on the caller and stays in the measurement. DoNotOptimize makes the compiler
    // treat the pointer as used; the elements themselves are not read.
    void sendEvent(const std::string&, const framework::TextParameters& values) override { benchmark::DoNotOptimize(values.data()); }
    void anonymizeUser(bool) override { }
    std::string getAppsFlyerId() const override { return {}; }
    void logAdRevenue(const std::string&, framework::AppsFlyerAdRevenueMediationNetworkType, double, const std::string&,
        const framework::TextParameters&) override { }
    void aFLog(const std::string&, const std::string&) override { }
    // Whatever the input, the result is a success holding no parameters, so the error path of a
    // caller is not exercised.
    engine::Result<framework::AnalyticsParameters> conversionDataToDictionary(const std::string&) const override { return framework::AnalyticsParameters {}; }
};
struct NullInhouse : framework::IInhouseAnalyticsSdk {
    void setLogging(bool) override { }
    void setTrackingOptions(const framework::InhouseTrackingOptions&) override { }
    void trackSessionEvents(bool) override { }
    void init(const std::string&, const std::string&) override { }
    void logEvent(const std::string&, const framework::AnalyticsParameters&) override { }
};
struct NullByteBrew : framework::IByteBrewSdk {
    void initializeByteBrew() override { }
    // True even before initializeByteBrew() has run, so no event is held back on account of this
    // answer.
    bool isInitialized() const override { return true; }
    void newCustomEvent(const std::string&, const framework::TextParameters& values) override { benchmark::DoNotOptimize(values.data()); }
};
struct NullFirebase : framework::IFirebaseAnalyticsSdk {
    void setAnalyticsCollectionEnabled(bool) override { }
    void logEvent(const std::string&, const std::vector<framework::FirebaseParameter>& p) override { benchmark::DoNotOptimize(p.data()); }
    void setUserProperty(const std::string&, const std::string&) override { }
};

// The backends as the boot composes them, on the stand-ins writing into `dir` (or on SDKs that keep nothing).
struct Composition {
    // The order of the members matters: the container is built with the address of the world, so
    // the world has to be constructed first and destroyed last.
    engine::World world;
    framework::Container container { &world };
    std::shared_ptr<sdk::AnalyticsSdks> sdks;

    // When `standIns` is false, `dir` goes unused and `sdks` stays null; the event loop tests that
    // pointer to decide whether there is anything to flush.
    explicit Composition(const std::filesystem::path& dir, bool standIns = true)
    {
        // The world is a member of this struct, so the container is given a borrowed pointer to
        // it: an owning one would destroy it a second time.
        container.bind<engine::World>().fromInstance(framework::borrowed(world));
        container.bind<engine::KeyValueStore>().fromInstance(framework::borrowed(world.store()));
        container.bind<rx::MainLoop>().fromInstance(framework::borrowed(rx::MainLoop::of(world)));
        if (standIns) {
            sdks = std::make_shared<sdk::AnalyticsSdks>(world, sdk::AnalyticsSdkOptions { dir, {}, {} });
            container.bind<framework::IFacebookSdk>().fromInstance(sdks->facebook);
            container.bind<framework::IAppsFlyerSdk>().fromInstance(sdks->appsFlyer);
            container.bind<framework::IInhouseAnalyticsSdk>().fromInstance(sdks->inhouse);
            container.bind<framework::IByteBrewSdk>().fromInstance(sdks->byteBrew);
            container.bind<framework::IFirebaseAnalyticsSdk>().fromInstance(sdks->firebase);
        } else {
            container.bind<framework::IFacebookSdk>().fromInstance(std::make_shared<NullFacebook>());
            container.bind<framework::IAppsFlyerSdk>().fromInstance(std::make_shared<NullAppsFlyer>());
            container.bind<framework::IInhouseAnalyticsSdk>().fromInstance(std::make_shared<NullInhouse>());
            container.bind<framework::IByteBrewSdk>().fromInstance(std::make_shared<NullByteBrew>());
            container.bind<framework::IFirebaseAnalyticsSdk>().fromInstance(std::make_shared<NullFirebase>());
        }
        container.bind<framework::IFirebaseReadiness>().fromInstance(std::make_shared<AlwaysReady>());
        container.bind<framework::AppsFlyerConfig>().fromInstance(std::make_shared<framework::AppsFlyerConfig>());
        container.bind<framework::InhouseAnalyticsSettings>().fromInstance(std::make_shared<framework::InhouseAnalyticsSettings>());
        framework::CoreInstaller {}.installBindings(container);
        framework::AdsInstaller(framework::AdsInstaller::applicationBackends()).installBindings(container);
        framework::AppsflyerInstaller {}.installBindings(container);
        framework::FacebookInstaller {}.installBindings(container);
        world.build([&] { (void)container.start(); });
        // The SDK managers' first frame, and the Facebook SDK's answer in the frame after.
        engine::HeadlessRunner(world).step(3);
    }
};

void eventsThroughTheHub(benchmark::State& state, bool standIns)
{
    // Destruction runs backwards from here: the composition goes first, while its scratch folder
    // still exists and the log is still quiet.
    QuietLog quiet;
    ScratchFile scratch;
    Composition composition(scratch.file().parent_path() / "analytics", standIns);
    framework::AdsAnalytics& hub = *framework::AdsAnalytics::instance(composition.world);
    // Facebook is named beside All so that the mask holds its bit whatever All covers.
    const framework::AnalyticsType everyone = framework::AnalyticsType::All | framework::AnalyticsType::Facebook;
    constexpr int kEvents = 10'000;
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            // The parameter list is built anew for each event, so its strings and allocations
            // count towards the time, as they would for a caller in the game. `attempts_count`
            // runs from 0 to 9,999, so no two events of a batch are the same.
            hub.customEvent("game_start_level",
                { { "level_number", std::int32_t { 12 } }, { "level_id", std::string("Level_12") }, { "is_online_session", true },
                    { "attempts_count", std::int32_t { i } }, { "sub_level_number", std::int32_t { 12 } } },
                everyone, true);
        }
        // The frame's end: each backend's log written once.
        if (composition.sdks)
            composition.sdks->flush();
    }
    // Both figures count 10,000 events per iteration. For the counter, one iteration adds 10,000 *
    // 1e-6 = 0.01; kIsRate divides by the seconds measured and kInvert turns the quotient over. A
    // batch of 30 ms thus gives 0.03 / 0.01 = 3 us per event.
    state.SetItemsProcessed(state.iterations() * kEvents);
    // Seconds per millionth of the events: microseconds per event.
    state.counters["us_per_event"] = benchmark::Counter(static_cast<double>(state.iterations()) * kEvents * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_EventsThroughTheHubToAllBackendsOnTheStandIns(benchmark::State& state)
{
    eventsThroughTheHub(state, true);
}
void BM_EventsThroughTheHubToAllBackendsOnSdksThatKeepNothing(benchmark::State& state)
{
    eventsThroughTheHub(state, false);
}
// The time shown is for a whole batch, so 30 ms here equals the goal of 3 us per event. The
// library may call the function several times while it looks for an iteration count that fills two
// seconds, and each call builds a new composition and scratch file.
BENCHMARK(BM_EventsThroughTheHubToAllBackendsOnTheStandIns)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EventsThroughTheHubToAllBackendsOnSdksThatKeepNothing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}

// Expands to main(), so it has to stand outside the unnamed namespace, where the linker can find
// it.
BENCHMARK_MAIN();
