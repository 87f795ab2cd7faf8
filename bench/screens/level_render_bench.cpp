// The heaviest shipped level drawn as a player's window draws it: the real gameplay scene of the level whose
// board holds the most spring parts, 540 x 960, on whatever GL the machine gives (on these machines Mesa's
// llvmpipe; run with LP_NUM_THREADS=4 for the figure in docs/performance.md). Goal: 50 frames a second or
// more. Each frame is split into our CPU work (prepare: scene walk, instance lists, UI batching), the time
// inside the GL calls (submit) and what glFinish still waits for (rasterisation on llvmpipe's threads). The
// share of vertex work is read off the same frame drawn into a 1 x 1 viewport: every vertex is still shaded
// and clipped, next to no fragment is; the rest of the full frame is fragment work (and the resolve).
#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "content/LevelTemplates.h"

#include "GlApi.h"
#include "support/OffscreenWindow.h"

#include "frontend/Renderer.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const std::filesystem::path kData = std::filesystem::path(COILIX_SOURCE_DIR) / "data";
using Clock = std::chrono::steady_clock;

// CPU time of every thread of the process (llvmpipe's rasterisers included), which a loaded machine
// stretches far less than the wall clock.
double processCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct QuietLog final : engine::LogSink {
    void write(engine::LogLevel, std::string_view) override { }
};

// The gameplay scene of `level` as the game shows it once its springs are out (a few seconds in).
std::unique_ptr<engine::World> levelScene(int level)
{
    auto world = std::make_unique<engine::World>(engine::WorldSettings { .screenSize = { kWidth, kHeight } });
    content::storePlayerAtLevel(world->store(), level);
    content::registerGameScenes(*world, content::gameSceneOptions(kData));
    if (auto loaded = world->loadScene(content::kMainGamePlayScene); !loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        std::abort();
    }
    engine::HeadlessRunner(*world).stepSeconds(3.0);
    return world;
}

std::filesystem::path levelFile(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return kData / "levels" / name;
}

// The level whose board, a few seconds in, draws the most instances.
int heaviestLevel(frontend::Renderer& renderer, std::size_t& instances)
{
    int heaviest = 1;
    instances = 0;
    for (int level = 1; std::filesystem::exists(levelFile(level)); ++level) {
        auto world = levelScene(level);
        renderer.prepare(*world);
        if (renderer.stats().instances > instances) {
            instances = renderer.stats().instances;
            heaviest = level;
        }
        world->shutdown();
    }
    return heaviest;
}

void BM_HeaviestLevelFrame(benchmark::State& state)
{
    QuietLog quiet;
    engine::Log::setSink(&quiet);
    std::unique_ptr<frontend::Window> window = bench::openOffscreenWindow(state, kWidth, kHeight);
    if (!window)
        return;
    // The window's renderer (4 samples asked for) with each way of anti-aliasing: 0 multisampled (what a GPU
    // gets, and what llvmpipe got before), 1 the smoothing pass (llvmpipe's now), 2 none.
    const char* modes[] = { "multisample", "postprocess", "none" };
    setenv("COILIX_ANTIALIASING", modes[state.range(0)], 1);
    frontend::Renderer renderer({}, 4);
    unsetenv("COILIX_ANTIALIASING");
    std::size_t instances = 0;
    const int level = heaviestLevel(renderer, instances);
    auto world = levelScene(level);
    const glm::ivec2 full { kWidth, kHeight };
    for (int i = 0; i < 10; ++i) {
        renderer.render(*world, full);
        glFinish();
    }
    double prepareMs = 0, submitMs = 0, finishMs = 0;
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state) {
        auto t0 = Clock::now();
        renderer.prepare(*world);
        prepareMs += millisecondsSince(t0);
        auto t1 = Clock::now();
        renderer.submit(full);
        submitMs += millisecondsSince(t1);
        auto t2 = Clock::now();
        glFinish();
        finishMs += millisecondsSince(t2);
    }
    const auto frames = static_cast<double>(state.iterations());
    const double cpuMs = (processCpuMilliseconds() - cpuBefore) / frames;
    // The same frame with (next to) no fragments.
    double vertexMs = 0;
    constexpr int kVertexFrames = 60;
    for (int i = 0; i < kVertexFrames; ++i) {
        renderer.prepare(*world);
        auto t = Clock::now();
        renderer.submit({ 1, 1 });
        glFinish();
        vertexMs += millisecondsSince(t);
    }
    vertexMs /= kVertexFrames;
    const double gpuMs = (submitMs + finishMs) / frames;
    const double frameMs = prepareMs / frames + gpuMs;
    state.counters["level"] = level;
    state.counters["instances"] = static_cast<double>(renderer.stats().instances);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["samples"] = renderer.stats().samples;
    state.counters["smoothing_pass"] = renderer.stats().antialiasing == frontend::Antialiasing::PostProcess ? 1 : 0;
    state.counters["frame_ms"] = frameMs;
    state.counters["fps"] = 1000.0 / frameMs;
    // Cores busy while drawing at the frame rate reached: CPU time of all threads over the wall time.
    state.counters["cpu_ms_per_frame"] = cpuMs;
    state.counters["cores"] = cpuMs / frameMs;
    state.counters["ours_walk_batch_ms"] = prepareMs / frames;
    state.counters["driver_gl_calls_ms"] = submitMs / frames;
    state.counters["gpu_finish_ms"] = finishMs / frames;
    state.counters["vertex_share"] = gpuMs > 0 ? std::min(1.0, vertexMs / gpuMs) : 0;
    state.counters["fragment_share"] = gpuMs > 0 ? std::max(0.0, 1.0 - vertexMs / gpuMs) : 0;
    world->shutdown();
    engine::Log::setSink(nullptr);
}
BENCHMARK(BM_HeaviestLevelFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(120)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
