// The application boots through the container before its first scene and then plays as before.
#include "app/Boot.h"
#include "app/Game.h"

#include "content/GameScenes.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the game headless on a fixed clock and checks its start-up order from the captured log.
// indexOf turns the start of a line into the position of its first match, or into the number of
// lines when nothing matches, so a missing line compares as later than every line present. For
// that reason the test pairs its order checks with checks that the later line exists at all.
std::size_t indexOf(const engine::CapturingLog& log, const std::string& text)
{
    const auto& lines = log.lines();
    auto it = std::find_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text.starts_with(text); });
    return static_cast<std::size_t>(it - lines.begin());
}

}

// The waiters start the SDKs while "LoadingScene" is up; nothing in the game waits for them.
TEST(BootSequence, InstallersComeBeforeLoadingSceneAndPlayGoesOnWhileTheWaitersRun)
{
    // Built before the game, so it is in place for whatever the game's constructor writes, and
    // destroyed after it.
    engine::CapturingLog log;
    app::GameSetup setup;
    setup.gameData = COILIX_DATA_DIR;
    setup.baseClock = std::make_shared<engine::ManualClock>(engine::DateTime::fromUnixTime(engine::TimeSpan::fromDays(20000)));
    app::Game game(std::move(setup));
    engine::HeadlessRunner runner(game.world());
    runner.step(120);

    const std::vector<std::string> order { "Installer SettingsInstaller: 1 bindings", "Installer CoreInstaller: 7 bindings", "Installer CoreLoadingInstaller: 3 bindings",
        "Installer PlatformInstaller: 1 bindings", "Installer FirebaseInstaller: 4 bindings", "Installer AnalyticsSdkInstaller: 8 bindings",
        "Installer AdsInstaller: 12 bindings", "Installer AppsflyerInstaller: 2 bindings", "Installer FacebookInstaller: 1 bindings",
        "Installer MediationInstaller: 3 bindings", "Installer ApplovinAdInstaller: 9 bindings",
        "Container started", "Boot sequence built with 3 waiters", "Waiter FirebaseWaiter (order 0) started", "Scene \"LoadingScene\" loaded",
        "Scene \"MainGamePlay\" loaded" };
    // Each step is searched from the top of the log and must not lie before the one found
    // previously. The presence check has to come first: a missing step would otherwise leave the
    // line count in previous.
    std::size_t previous = 0;
    for (const std::string& step : order) {
        std::size_t at = indexOf(log, step);
        ASSERT_LT(at, log.lines().size()) << "missing from the log: " << step;
        EXPECT_GE(at, previous) << step << " out of order";
        previous = at;
    }
    EXPECT_EQ(game.world().activeScene(), content::kMainGamePlayScene) << "the first start still goes on into level 1";
    // Nothing in the game waits for the boot loader: it completes once the Firebase start-up has.
    EXPECT_LT(indexOf(log, "Waiter FirebaseWaiter reported true"), indexOf(log, "Waiter UAEventsWaiter (order 1) started"));
    EXPECT_LT(indexOf(log, "Waiter UAEventsWaiter reported true"), indexOf(log, "Loading completed"));
    // Without this a missing completion line would go unnoticed, because its index, the line
    // count, satisfies the comparison above.
    EXPECT_LT(indexOf(log, "Loading completed"), log.lines().size());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
    std::vector<std::string> steps = app::bootSteps(game.world());
    // front() on an empty vector is undefined, so the size is asserted before the first step is
    // read.
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps.front(), "Installer SettingsInstaller: 1 bindings");
    EXPECT_TRUE(game.shutdown());
}
