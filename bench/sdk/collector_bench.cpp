// The in-house collector client's cost on the main thread: queueing one event (its SQLite row), and a whole
// run of 10,000 events queued and drained in batches against a collector on the loopback address, and
// opening a queue file at its bound of 100,000 events (the start of a run after a long time offline).
//
// The figure that matters is net_us_per_event: the main thread's own CPU time (queueing, writing each
// frame's events, building the batches, the non-blocking libcurl steps, removing sent rows) divided by the
// events, less what the same number of frames costs with an idle client: the benchmark steps frames as fast
// as it can while the collector answers, where the game would step sixty a second. gross_us_per_event keeps
// those idle frames in. worst_frame_ms is the longest single frame, frames_over_1ms how many passed 1 ms.
#include "sdk/collector/CollectorClient.h"
#include "sdk/collector/CollectorQueue.h"

#include "support/LoopbackCollector.h"
#include "support/ScratchFile.h"

#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Setup {
    ScratchFile scratch;
    engine::CapturingLog quiet;
    engine::World world;
    engine::HeadlessRunner runner { world };
    std::unique_ptr<sdk::CollectorClient> client;

    explicit Setup(const testsupport::LoopbackCollector* collector)
    {
        sdk::CollectorSettings settings;
        if (collector) {
            settings.address = collector->address();
            settings.apiKey = collector->apiKey();
        }
        settings.queueFile = scratch.file().parent_path() / "collector.sqlite";
        client = std::make_unique<sdk::CollectorClient>(rx::MainLoop::of(world), std::make_shared<engine::ManualClock>(), settings);
    }
};

const nlohmann::ordered_json kProperties { { "level_number", 12 }, { "mode", "normal" }, { "coins_earned", 50 }, { "attempts_count", 1 } };

void BM_EnqueueOneEvent(benchmark::State& state)
{
    Setup setup(nullptr);
    for (auto _ : state)
        setup.client->enqueue("game_complete_level", kProperties);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EnqueueOneEvent)->Unit(benchmark::kMicrosecond);

// The main thread's CPU time for one frame of a World whose client has nothing to do.
double idleFrameSeconds()
{
    Setup setup(nullptr);
    constexpr int kFrames = 20'000;
    const double start = threadSeconds();
    setup.runner.step(kFrames);
    return (threadSeconds() - start) / kFrames;
}

void BM_QueueAndDrainTenThousand(benchmark::State& state)
{
    constexpr int kEvents = 10'000;
    const double idleFrame = idleFrameSeconds();
    double mainSeconds = 0;
    double worstFrame = 0;
    std::int64_t frames = 0;
    std::int64_t slowFrames = 0;
    for (auto _ : state) {
        testsupport::LoopbackCollector collector;
        Setup setup(&collector);
        auto frame = [&] {
            const double before = threadSeconds();
            setup.runner.step();
            const double spent = threadSeconds() - before;
            worstFrame = std::max(worstFrame, spent);
            slowFrames += spent > 1e-3 ? 1 : 0;
            ++frames;
        };
        const double start = threadSeconds();
        // A hundred events a frame, a heavy burst for a game (it sends a handful a level).
        for (int i = 0; i < kEvents; ++i) {
            setup.client->enqueue("game_complete_level", kProperties);
            if (i % 100 == 99)
                frame();
        }
        while (setup.client->queuedCount() > 0 || setup.client->state() != sdk::CollectorClient::State::Idle)
            frame();
        mainSeconds += threadSeconds() - start;
        if (collector.countedCount() != static_cast<std::size_t>(kEvents))
            state.SkipWithError("the collector did not count every event once");
    }
    const double events = static_cast<double>(state.iterations()) * kEvents;
    state.counters["gross_us_per_event"] = mainSeconds * 1e6 / events;
    state.counters["net_us_per_event"] = (mainSeconds - idleFrame * static_cast<double>(frames)) * 1e6 / events;
    state.counters["idle_frame_us"] = idleFrame * 1e6;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["worst_frame_ms"] = worstFrame * 1e3;
    state.counters["frames_over_1ms"] = static_cast<double>(slowFrames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QueueAndDrainTenThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

// open() reads the file's numbering, checks its ids against it and counts its rows: the whole of it once.
void BM_OpenAFullQueue(benchmark::State& state)
{
    constexpr std::size_t kEvents = 100'000;
    ScratchFile scratch;
    const auto file = scratch.file().parent_path() / "collector.sqlite";
    {
        auto opened = sdk::CollectorQueue::open(file, kEvents);
        for (std::size_t i = 0; i < kEvents; ++i)
            opened.queue->push([](const std::string& id) { return "{\"insert_id\":\"" + id + "\",\"event_type\":\"game_complete_level\"}"; });
        if (!opened.queue->commit().ok())
            state.SkipWithError("the queue could not be written");
    }
    for (auto _ : state) {
        auto opened = sdk::CollectorQueue::open(file, kEvents);
        if (!opened.queue || opened.queue->size() != kEvents || opened.warning)
            state.SkipWithError("the full queue did not open cleanly");
    }
}
BENCHMARK(BM_OpenAFullQueue)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
