// The soak run: its bounds tell a leak from layouts of different sizes, and a short run of the real game on a
// real saves file keeps within them (the long run under the sanitizers is scripts/soak.sh).
#include "app/Game.h"
#include "app/PlayerStore.h"
#include "app/Soak.h"

#include "support/CaseName.h"
#include "support/ScratchDirectory.h"

#include "content/GameScenes.h"
#include "content/LevelLayout.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A run of `levels` levels over five layouts of different sizes, shaped by `change` (level index, sample).
app::SoakReport syntheticRun(int levels, const std::function<void(int, app::SoakSample&)>& change)
{
    app::SoakReport report;
    for (int i = 0; i < levels; ++i) {
        app::SoakSample s;
        s.level = i + 1;
        s.layout = 1 + (i * 7) % 5;
        s.objects = static_cast<std::size_t>(2000 * s.layout);
        s.components = s.objects + 300;
        s.handles = s.objects + s.components;
        s.scheduled = 70;
        s.routines = static_cast<std::size_t>(3 + i % 2);
        s.heapBytes = static_cast<std::size_t>(s.layout) * 1024 * 1024 + static_cast<std::size_t>(i % 3) * 4096;
        change(i, s);
        report.samples.push_back(s);
    }
    return report;
}

struct BoundCase {
    const char* name;
    std::function<void(int, app::SoakSample&)> change;
    // A word the one expected breach names; empty when the run is within bounds.
    std::string breach;
};

void PrintTo(const BoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoakBounds : public ::testing::TestWithParam<BoundCase> { };

TEST_P(SoakBounds, TellGrowthFromLayoutsOfDifferentSizes)
{
    app::SoakOptions options;
    options.warmUp = 100;
    options.window = 300;
    const auto breaches = app::soakBreaches(syntheticRun(1000, GetParam().change), options);
    if (GetParam().breach.empty()) {
        EXPECT_TRUE(breaches.empty()) << breaches.front();
        return;
    }
    ASSERT_FALSE(breaches.empty());
    EXPECT_NE(breaches.front().find(GetParam().breach), std::string::npos) << breaches.front();
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakBounds,
    ::testing::Values(
        BoundCase { "steady", [](int, app::SoakSample&) { }, "" },
        // The largest layout only late in the run is no growth: every layout is compared with itself.
        BoundCase { "a larger layout late", [](int i, app::SoakSample& s) {
                       if (i >= 900) {
                           s.layout = 9;
                           s.objects = 30000;
                           s.heapBytes = 20u * 1024 * 1024;
                       } }, "" },
        BoundCase { "one object left behind a level", [](int i, app::SoakSample& s) { s.objects += static_cast<std::size_t>(i); }, "objects" },
        BoundCase { "components left behind", [](int i, app::SoakSample& s) { s.components += static_cast<std::size_t>(i / 2); }, "components" },
        BoundCase { "handles never freed", [](int i, app::SoakSample& s) { s.handles += static_cast<std::size_t>(i); }, "handles" },
        BoundCase { "routines piling up", [](int i, app::SoakSample& s) { s.routines += static_cast<std::size_t>(i / 50); }, "routines" },
        BoundCase { "scheduled calls piling up", [](int i, app::SoakSample& s) { s.scheduled += static_cast<std::size_t>(i / 50); }, "scheduled" },
        BoundCase { "a kilobyte a level", [](int i, app::SoakSample& s) { s.heapBytes += static_cast<std::size_t>(i) * 1024; }, "heap" },
        BoundCase { "a banner's routine now and then", [](int i, app::SoakSample& s) { s.routines += i % 97 == 0 ? 2 : 0; }, "" }),
    testing_support::ByName {});

TEST(Soak, TooShortARunToCompareSaysSo)
{
    const auto breaches = app::soakBreaches(syntheticRun(1, [](int, app::SoakSample&) { }), app::SoakOptions {});
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_EQ(breaches.front(), "too few levels to compare (1)");
}

// The short form of scripts/soak.sh: a returning player from level 301, where layouts repeat, in the real
// game on a real saves file, every habit mixed in.
TEST(Soak, ARunOfTheRealGameKeepsWithinItsBounds)
{
    testsupport::ScratchDirectory saves;
    engine::CapturingLog log;
    {
        engine::KeyValueStore store(saves / "prefs.sqlite");
        // The first level past the shipped ones: from there the layouts repeat, so the windows share some.
        content::storePlayerAtLevel(store, content::kOwnLayoutCount + 1);
        store.setFloat("Money", 3000);
        ASSERT_TRUE(store.writeOut());
    }
    auto opened = app::openPlayerStore({ saves.path(), false });
    ASSERT_TRUE(opened) << opened.error();
    app::GameSetup setup;
    setup.store = opened->store;
    setup.gameData = COILIX_DATA_DIR;
    app::Game game(std::move(setup));
    engine::HeadlessRunner runner(game.world());
    app::SoakOptions options;
    options.levels = 40;
    options.seed = 7;
    options.warmUp = 0;
    options.window = 15;
    options.reportEvery = 0;
    // Forty levels after a start measure caches filling (each layout's first placing, each skin's first
    // shades), not growth: the heap's bound is the long run's.
    options.heapGrowthPer100Levels = std::numeric_limits<std::size_t>::max();
    options.habits.restart = 10;
    options.habits.menuTrip = 10;
    options.autoplay.gameData = COILIX_DATA_DIR;
    auto report = app::runSoak(game, runner, options, stdout);
    ASSERT_TRUE(report) << report.error();
    ASSERT_TRUE(game.shutdown());
    EXPECT_EQ(report->counts.won, 40);
    const auto breaches = app::soakBreaches(*report, options);
    EXPECT_TRUE(breaches.empty()) << breaches.front();
    const app::SoakCounts& c = report->counts;
    EXPECT_GT(c.pauses + c.boosters + c.shopBuys + c.restarts + c.menuTrips, 0) << "no habit came up in 40 levels";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_EQ(engine::KeyValueStore(saves / "prefs.sqlite").getInt("MyLevel"), content::kOwnLayoutCount + 41);
}

}
