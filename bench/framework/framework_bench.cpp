// The framework's hot and start-up paths: observable deliveries (goal: 50 ns each, no heap allocation),
// record saves through the storage service on a real store file (goal: 50 us each, the write-out batched
// once per 10,000 saves) and the container's boot with every installer the framework has (goal: 5 ms).
#include "support/AllocationCounter.h"
#include "support/ScratchFile.h"

#include "framework/composition/ContainerContext.h"
#include "framework/composition/CoreInstaller.h"
#include "framework/loading/CoreLoadingInstaller.h"
#include "framework/storage/DataModel.h"
#include "framework/storage/Storage.h"

#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class QuietLog final : public engine::LogSink {
public:
    QuietLog() { m_previous = engine::Log::setSink(this); }
    ~QuietLog() override { engine::Log::setSink(m_previous); }
    void write(engine::LogLevel, std::string_view) override { }

private:
    engine::LogSink* m_previous { nullptr };
};

struct RoasCacheStorage {
    static constexpr std::string_view kTypeName = "Quorvane.Ads.Applovin.Models.RoasCacheStorage";
    std::int32_t EventsCount = 0;
    double RevenueValue = 0;
    static constexpr auto kFields = std::make_tuple(framework::field("EventsCount", &RoasCacheStorage::EventsCount),
        framework::field("RevenueValue", &RoasCacheStorage::RevenueValue));
};

class RoasCacheModel : public framework::DataModel<RoasCacheStorage> {
public:
    using DataModel::DataModel;
    void add(double revenue)
    {
        ++mutableData().EventsCount;
        mutableData().RevenueValue += revenue;
        save();
    }
};

// 100,000 values through a subject with two observers (a counter and a sum), reported per delivery.
void BM_SubjectDelivery(benchmark::State& state)
{
    constexpr int Deliveries = 100'000;
    rx::Subject<int> subject;
    std::int64_t sum = 0;
    int count = 0;
    rx::Subscription a = subject.subscribe([&](const int& v) { sum += v; });
    rx::Subscription b = subject.subscribe([&](const int&) { ++count; });
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < Deliveries; ++i)
            subject.onNext(i);
        allocations += bench::allocationCount() - before;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Deliveries);
    state.counters["time_per_delivery"] = benchmark::Counter(static_cast<double>(state.iterations() * Deliveries), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SubjectDelivery)->Unit(benchmark::kMicrosecond);

// 100,000 changes of an observable value with one observer.
void BM_ReactivePropertyChange(benchmark::State& state)
{
    constexpr int Changes = 100'000;
    rx::ReactiveProperty<int> value(0);
    std::int64_t heard = 0;
    rx::Subscription s = value.subscribe([&](const int& v) { heard += v; });
    std::uint64_t allocations = 0;
    int next = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::allocationCount();
        for (int i = 0; i < Changes; ++i)
            value.set(++next);
        allocations += bench::allocationCount() - before;
        benchmark::DoNotOptimize(heard);
    }
    state.counters["time_per_delivery"] = benchmark::Counter(static_cast<double>(state.iterations() * Changes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ReactivePropertyChange)->Unit(benchmark::kMicrosecond);

// 10,000 saves of a record model on a store kept in a real file, then the store's one write-out of them.
void BM_RecordSaves(benchmark::State& state)
{
    constexpr int Saves = 10'000;
    QuietLog quiet;
    ScratchFile scratch;
    auto store = std::make_shared<engine::KeyValueStore>(scratch.file());
    auto storage = std::make_shared<framework::Storage>(store);
    RoasCacheModel model(storage);
    model.load();
    for (auto _ : state) {
        for (int i = 0; i < Saves; ++i)
            model.add(0.001);
        if (!store->writeOut())
            state.SkipWithError("the store could not be written");
    }
    state.counters["time_per_save"] = benchmark::Counter(static_cast<double>(state.iterations() * Saves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordSaves)->Unit(benchmark::kMillisecond);

// The container's boot as the application does it: the World's services, CoreInstaller and
// CoreLoadingInstaller, the start check, the non-lazy objects and the boot loader made from its template.
// Only the boot is timed, not making and tearing down the World around it.
void BM_ContainerBoot(benchmark::State& state)
{
    QuietLog quiet;
    for (auto _ : state) {
        engine::World world;
        auto began = std::chrono::steady_clock::now();
        world.build([&] {
            auto& context = world.createObject("SceneContext").addComponent<framework::ContainerContext>();
            context.addInstaller(std::make_unique<framework::CoreInstaller>());
            context.addInstaller(std::make_unique<framework::CoreLoadingInstaller>(framework::CoreLoadingInstaller::defaultTemplate()));
        });
        auto ended = std::chrono::steady_clock::now();
        if (!framework::CoreLoader::instance(world))
            state.SkipWithError("the boot loader was not made");
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        world.shutdown();
    }
}
BENCHMARK(BM_ContainerBoot)->UseManualTime()->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
