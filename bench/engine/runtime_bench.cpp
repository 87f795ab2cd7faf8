// The runtime's per-frame cost: dispatching many components, making and destroying object trees, and
// reading components through their Refs (what game code does on every link it follows).
// Heap allocations are counted by a replaced global operator new and reported per frame.
#include "support/AllocationCounter.h"

#include "engine/World.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Empty final : engine::Component {
    void update() override { }
};

struct Ticker final : engine::Component {
    void update() override { ++ticks; }
    std::uint64_t ticks { 0 };
};

void BM_DispatchEmptyUpdates(benchmark::State& state)
{
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.createObject("Object").addComponent<Empty>();
    auto& ticker = world.createObject("Ticker").addComponent<Ticker>();
    for (int i = 0; i < 10; ++i)
        world.step(1.0f / 60.0f);
    std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["components"] = static_cast<double>(count);
    benchmark::DoNotOptimize(ticker.ticks);
}
BENCHMARK(BM_DispatchEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyTree(benchmark::State& state)
{
    engine::World world;
    const auto children = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto& root = world.createObject("Root");
        root.addComponent<Empty>();
        for (int i = 0; i < children; ++i)
            world.createObject("Child", root).addComponent<Empty>();
        world.destroy(root);
        world.step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(children + 1);
}
BENCHMARK(BM_CreateAndDestroyTree)->Arg(50)->Unit(benchmark::kMicrosecond);

// Half the Refs are live, half name destroyed objects, interleaved, as a row of slots holding springs and gaps.
void BM_ResolveRefs(benchmark::State& state)
{
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    std::vector<engine::Ref<Ticker>> refs;
    for (int i = 0; i < count; ++i) {
        auto& object = world.createObject("Object");
        refs.emplace_back(object.addComponent<Ticker>());
        if (i % 2 == 1)
            world.destroy(object);
    }
    world.step(1.0f / 60.0f);
    std::uint64_t live = 0;
    for (auto _ : state) {
        for (const auto& ref : refs) {
            if (ref)
                live += ref->ticks + 1;
        }
        benchmark::DoNotOptimize(live);
    }
    state.counters["refs"] = static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_ResolveRefs)->Arg(10000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
