// Cooldowns in game time on the main loop, per ad type, and the manager's cooldown operations with their logs.
#include "ScriptedAdManager.h"

#include "support/CaseName.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace framework;
using namespace ads_test;

TEST(AdCooldownTest, SixtySecondsRunOutOnTheFirstFrameTheGameClockReachesThem)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 60) });
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter"));
    ads.runner.step(239); // 59.75 s
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter"));
    ads.runner.step(1); // 60 s
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
}

TEST(AdCooldownTest, PausedGameTimeDoesNotCount)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 1) });
    ads.world.time().setTimeScale(0);
    // Forty frames would be 10 s at normal speed, ten times the cooldown, but at scale 0 the game
    // clock doesn't move.
    ads.runner.step(40);
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter"));
    ads.world.time().setTimeScale(1);
    ads.runner.step(4);
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
}

TEST(AdCooldownTest, StoppedCooldownIsCompletedAtOnceAndItsTimerNeverFiresLater)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 10) });
    ads.manager->stopCooldown(std::string("inter"));
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
    // Stopping takes the timer off the loop, so no old timer is left to fire into a later restart.
    EXPECT_EQ(ads.loop->timerCount(), 0u);
    // Restarted, run 8 s, restarted again: the full 10 s count from the second restart.
    ads.manager->clearCooldown(std::string("inter"));
    ads.runner.step(32);
    ads.manager->clearCooldown(std::string("inter"));
    // 39 frames are 9.75 s since the second restart. The first run had 2 s left, so a timer
    // surviving from it would have completed the cooldown by now.
    ads.runner.step(39);
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter"));
    ads.runner.step(1);
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
}

TEST(AdCooldownTest, ZeroSecondsNeverBlock)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 0) });
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
    auto shown = ads.manager->showInterstitial({}, {}, "level");
    ASSERT_TRUE(shown.ok());
    EXPECT_TRUE(*shown);
    ads.manager->interstitialAdClosedEvent();
    EXPECT_TRUE(ads.manager->isCooldownCompleted("inter"));
    // Closing the ad restarts the cooldown, but a length of 0 completes at once without putting a
    // timer on the loop.
    EXPECT_EQ(ads.loop->timerCount(), 0u);
}

namespace {

struct TypeCase {
    const char* name;
    void (*operation)(IAds&);
    bool interCompleted, otherInterCompleted, rewardCompleted;
};

class CooldownsPerType : public ::testing::TestWithParam<TypeCase> { };

}

TEST_P(CooldownsPerType, TouchOnlyTheirType)
{
    const TypeCase& c = GetParam();
    // No frame is stepped in this test, so a cooldown is completed only if an operation stopped
    // it.
    AdsWorld ads({ cooldown("inter", AdType::Inter, 30), cooldown("inter_menu", AdType::Inter, 30), cooldown("reward", AdType::Reward, 30) });
    ads.manager->stopCooldowns(AdType::Inter);
    ads.manager->stopCooldowns(AdType::Reward);
    ads.manager->clearCooldown(std::string("reward")); // reward running, inters completed
    c.operation(*ads.manager);
    EXPECT_EQ(ads.manager->isCooldownCompleted("inter"), c.interCompleted);
    EXPECT_EQ(ads.manager->isCooldownCompleted("inter_menu"), c.otherInterCompleted);
    EXPECT_EQ(ads.manager->isCooldownCompleted("reward"), c.rewardCompleted);
}

// The start is both interstitials completed and the reward running, read as true, true, false. The
// last row therefore clears the interstitials first; stopping them straight away would change
// nothing and prove nothing.
INSTANTIATE_TEST_SUITE_P(AdCooldownTest, CooldownsPerType,
    ::testing::Values(TypeCase { "ClearInter", [](IAds& a) { a.clearCooldowns(AdType::Inter); }, false, false, false },
        TypeCase { "StopReward", [](IAds& a) { a.stopCooldowns(AdType::Reward); }, true, true, true },
        TypeCase { "ClearOneInter", [](IAds& a) { a.clearCooldown(std::string("inter_menu")); }, true, false, false },
        TypeCase { "ObsoleteClearInterstitialTimer", [](IAds& a) { a.clearInterstitialTimer(); }, false, false, false },
        TypeCase { "ObsoleteStopInterstitialCooldown", [](IAds& a) { a.clearCooldowns(AdType::Inter); a.stopInterstitialCooldown(); }, true, true, false }),
    testing_support::ByName {});

namespace {

struct LogCase {
    const char* name;
    void (*operation)(IAds&);
    engine::LogLevel level;
    const char* line; // nullptr: nothing is logged
};

class CooldownLookupLogs : public ::testing::TestWithParam<LogCase> { };

}

TEST_P(CooldownLookupLogs, NameWhatWasMissing)
{
    const LogCase& c = GetParam();
    AdsWorld ads({ cooldown("inter", AdType::Inter, 30) });
    engine::CapturingLog log;
    c.operation(*ads.manager);
    if (c.line == nullptr) {
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        return;
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.level, c.line)) << log.lines().front().text;
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter")); // nothing else was touched
}

// An unknown id is silent for clear, a warning for stop and an error for the completed query,
// which also returns false.
INSTANTIATE_TEST_SUITE_P(AdCooldownTest, CooldownLookupLogs,
    ::testing::Values(LogCase { "ClearWithoutId", [](IAds& a) { a.clearCooldown(std::nullopt); }, engine::LogLevel::Error, "Can't reset cooldown with id null" },
        LogCase { "ClearUnknownIdIsQuiet", [](IAds& a) { a.clearCooldown(std::string("nope")); }, engine::LogLevel::Info, nullptr },
        LogCase { "StopWithoutId", [](IAds& a) { a.stopCooldown(std::nullopt); }, engine::LogLevel::Error, "Can't stop cooldown with id null" },
        LogCase { "StopUnknownId", [](IAds& a) { a.stopCooldown(std::string("nope")); }, engine::LogLevel::Warning, "Can't find cooldown with id nope" },
        LogCase { "CompletedUnknownId", [](IAds& a) { EXPECT_FALSE(a.isCooldownCompleted("nope")); }, engine::LogLevel::Error, "Can't find cooldown config with id nope" }),
    testing_support::ByName {});
