// The level tools at shipping scale: verifying the whole shipped set (load, board probe in a headless World,
// solve, random and hasty plays, certificate replay), and the certificate bot playing level 50 in the real
// gameplay scene. Goals: all 100 levels verified in 10 s or less on one core; the bot at 50 times real time
// or faster (the "x_real_time" counter: game seconds played per wall second).
#include "levels/LevelPlay.h"
#include "levels/Verifier.h"

#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kData = std::filesystem::path(COILIX_SOURCE_DIR) / "data";

void VerifyShippedLevels(benchmark::State& state)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    std::vector<std::string> missing;
    const auto files = levels::collectLevelFiles({ (kData / "levels").string() }, missing);
    int passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& file : files)
            passed += levels::verifyLevelFile(file).passed() ? 1 : 0;
    }
    state.counters["levels"] = static_cast<double>(files.size());
    state.counters["passed"] = passed;
    if (passed != static_cast<int>(files.size()))
        state.SkipWithError("some shipped levels do not verify");
}
BENCHMARK(VerifyShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BotPlaysLevel50(benchmark::State& state)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    levels::PlayOptions options;
    options.dataDir = kData;
    double game = 0, wall = 0;
    for (auto _ : state) {
        const levels::PlayResult result = levels::playLevel(50, options);
        if (result.outcome != levels::PlayOutcome::Won) {
            state.SkipWithError(result.line().c_str());
            break;
        }
        game += result.gameSeconds;
        wall += result.wallSeconds;
    }
    state.counters["game_seconds"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BotPlaysLevel50)->Unit(benchmark::kMillisecond)->Iterations(5);

}

BENCHMARK_MAIN();
