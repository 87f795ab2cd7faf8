// The heaviest level a layout may hold (12 spawners of 10 springs, 50 parts each), played in the shipped
// gameplay scene: one whole frame of bot play (every component, the physics step with its trigger pass, the
// row layout passes), and loading the scene with every spring body. Goals: a frame within 1 ms, the build
// within 30 ms.
#include "content/AutoplayBot.h"
#include "content/LevelLayout.h"
#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "engine/KeyValueStore.h"
#include "game/level/GameManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

content::LevelLayout heaviestLayout()
{
    content::LevelLayout layout;
    layout.level = 7;
    layout.timerTableSeconds = 600;
    int colour = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            content::SpawnerLayout spawner;
            spawner.position = { -4.5f + 3.0f * static_cast<float>(column), 0, -2.5f + 4.0f * static_cast<float>(row) };
            spawner.restPoint = spawner.position + glm::vec3(0, 0, 2.5f);
            for (int k = 0; k < content::kMaxSpringsPerSpawner; ++k)
                spawner.colors.push_back(static_cast<ColorOption>((colour++ / 3) % 8));
            layout.spawners.push_back(spawner);
        }
    }
    return layout;
}

class Level {
public:
    explicit Level(const content::LevelLayout& layout)
        : m_world(std::make_unique<engine::World>())
        , m_runner(*m_world)
        , m_bot(m_runner)
    {
        auto library = std::make_shared<content::LevelLibrary>();
        library->setLayout(layout.level, layout);
        content::GameSceneOptions options;
        options.levels = library;
        content::storePlayerAtLevel(m_world->store(), layout.level);
        content::registerGameScenes(*m_world, options);
        // Without its scene there is nothing to measure; the log is quiet here, so stderr says why.
        if (auto loaded = m_world->loadScene(content::kMainGamePlayScene); !loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            std::abort();
        }
        // The load takes effect at the end of the first frame; the second builds every body.
        m_runner.step(2);
        m_arbiter = m_world->find("GameManager")->getComponent<GameManager>();
    }
    ~Level() { m_world->shutdown(); }
    bool over() const { return m_arbiter->won() || m_arbiter->failedOnce; }
    // Not inlined, so that a profile can collect the frames alone:
    // valgrind --tool=callgrind --toggle-collect='*Level::frame*' bench_level_bench --benchmark_filter=BM_LevelFrame
    [[gnu::noinline]] void frame()
    {
        m_runner.step();
        if (++m_frames % 10 == 0)
            m_bot.act();
    }
    int frames() const { return m_frames; }

private:
    std::unique_ptr<engine::World> m_world;
    engine::HeadlessRunner m_runner;
    content::AutoplayBot m_bot;
    engine::Ref<GameManager> m_arbiter;
    int m_frames { 0 };
};

struct QuietLog final : engine::LogSink {
    void write(engine::LogLevel, std::string_view) override { }
};

void BM_LevelFrame(benchmark::State& state)
{
    QuietLog quiet;
    engine::Log::setSink(&quiet);
    const auto layout = heaviestLayout();
    auto level = std::make_unique<Level>(layout);
    for (auto _ : state) {
        if (level->over() || level->frames() >= 1000) {
            state.PauseTiming();
            level = std::make_unique<Level>(layout);
            state.ResumeTiming();
        }
        level->frame();
    }
    level.reset();
    engine::Log::setSink(nullptr);
}
BENCHMARK(BM_LevelFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_LevelBuild(benchmark::State& state)
{
    QuietLog quiet;
    engine::Log::setSink(&quiet);
    const auto layout = heaviestLayout();
    for (auto _ : state) {
        auto level = std::make_unique<Level>(layout);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    engine::Log::setSink(nullptr);
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
