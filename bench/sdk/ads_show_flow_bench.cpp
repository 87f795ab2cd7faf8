// Ads: one rewarded show flow from the request to the callbacks, through the ad adapter and the mediation
// stand-in booted as the program boots them, and the frames while a placard is up.
//
// Goals: at most 20 us of main-thread time per flow (the frames the flow spans included: the World holds
// nothing but the ads), and no allocation in a frame while a placard is up.
#include "support/AllocationCounter.h"

#include "framework/ads/applovin/ApplovinAdInstaller.h"
#include "framework/ads/applovin/ApplovinAdManager.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/CoreLoadingInstaller.h"

#include "sdk/mediation/MediationInstaller.h"
#include "sdk/mediation/MediationSdk.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct AdsWorld {
    explicit AdsWorld(sdk::MediationScript script)
    {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        world = std::make_unique<engine::World>(engine::WorldSettings {});
        runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0f / 60);
        world->build([&] {
            auto& context = world->createObject("SceneContext").addComponent<framework::ContainerContext>();
            context.addInstaller(std::make_unique<framework::CoreInstaller>());
            context.addInstaller(std::make_unique<framework::AdsInstaller>());
            context.addInstaller(std::make_unique<sdk::MediationInstaller>(script));
            auto config = sdk::MediationInstaller::adapterConfig(script);
            for (auto& cooldown : config->m_cooldownConfigs)
                cooldown->m_cooldown = 0;
            context.addInstaller(std::make_unique<framework::ApplovinAdInstaller>(config));
            context.addInstaller(std::make_unique<framework::CoreLoadingInstaller>(framework::CoreLoadingInstaller::defaultTemplate()));
        });
        runner->step(10);
        auto& container = world->findObjectOfType<framework::ContainerContext>()->container();
        manager = container.resolve<framework::ApplovinAdManager>();
        mediation = container.resolve<sdk::MediationSdk>();
    }

    static sdk::MediationScript script(double rewardedSeconds)
    {
        sdk::MediationScript s;
        s.loadLatencySeconds = 0;
        s.rewardedSeconds = rewardedSeconds;
        s.autoClose = true;
        s.sdkKey = "bench";
        s.rewardedAdUnit = "bench-rewarded";
        s.interstitialAdUnit = "bench-interstitial";
        s.bannerAdUnit = "bench-banner";
        return s;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<framework::ApplovinAdManager> manager;
    std::shared_ptr<sdk::MediationSdk> mediation;
};

void BM_RewardedShowFlow(benchmark::State& state)
{
    AdsWorld ads(AdsWorld::script(0));
    int closed = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const int before = closed;
        (void)ads.manager->tryShowRewardedVideo([&] { ++closed; }, {}, {}, {}, "bench");
        // The flow ends when the caller hears the close; the guard after it and the next load take a few more.
        while (closed == before) {
            ads.runner->step();
            ++frames;
        }
        ads.runner->stepSeconds(0.6);
        frames += 36;
    }
    state.counters["frames_per_flow"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RewardedShowFlow)->Unit(benchmark::kMicrosecond);

// The request to the close only, without the guard's half second: the adapter's and the stand-in's work.
void BM_RewardedShowFlowToClose(benchmark::State& state)
{
    AdsWorld ads(AdsWorld::script(0));
    int closed = 0;
    for (auto _ : state) {
        const int before = closed;
        (void)ads.manager->tryShowRewardedVideo([&] { ++closed; }, {}, {}, {}, "bench");
        while (closed == before)
            ads.runner->step();
        state.PauseTiming();
        ads.runner->stepSeconds(0.6);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RewardedShowFlowToClose)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileAPlacardIsUp(benchmark::State& state)
{
    AdsWorld ads(AdsWorld::script(600));
    (void)ads.manager->tryShowRewardedVideo({}, {}, {}, {}, "bench");
    ads.runner->step(5);
    if (!ads.mediation->placardUp()) {
        state.SkipWithError("no placard came up");
        return;
    }
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state)
        ads.runner->step();
    state.counters["allocations_per_frame"]
        = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWhileAPlacardIsUp)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
