// The show flows of the ad manager: what the caller, the listeners and analytics hear, in order, for each
// answer of the network; the refusals of the state checker and the cooldowns; configuration faults.
#include "ScriptedAdManager.h"

#include "support/CaseName.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace framework;
using namespace ads_test;

namespace {

// Cooldowns completed at once, so a flow is decided by the network's answers alone.
AdsWorld openWorld()
{
    return AdsWorld({ cooldown("inter", AdType::Inter, 0), cooldown("reward", AdType::Reward, 0) });
}

// One show from request to end: expected is the whole journal, including the start lines, so an
// extra or misplaced line fails the case.
struct FlowCase {
    const char* name;
    bool video;
    void (*notify)(AdsWorld&); // what the network reports after the show began
    Journal expected;
};

class ShowFlows : public ::testing::TestWithParam<FlowCase> { };

void requestVideo(AdsWorld& ads)
{
    ASSERT_TRUE(ads.requestVideo("continue").ok());
    // The network reports the opening here, which adds the "event RewardedVideoAdStarted" line
    // that ends kVideoStart.
    ads.manager->rewardedVideoAdOpenedEvent();
}

void requestInterstitial(AdsWorld& ads)
{
    auto shown = ads.manager->showInterstitial(ads.note("onClosed"), ads.noteError(), "level_end");
    // Two answers are nested: ok() is false for a configuration fault, and the bool inside says
    // whether the ad was shown.
    ASSERT_TRUE(shown.ok());
    EXPECT_TRUE(*shown);
}

// Analytics and the request event come before the network is asked to show, so even a show that
// fails later has its start recorded.
const Journal kVideoStart { "send ad_rewarded_start placement=continue", "event RewardedVideoAdRequested", "network shows video",
    "event RewardedVideoAdStarted" };
const Journal kInterStart { "send ad_interstitial_start placement=level_end", "event InterstitialAdRequested", "network shows interstitial" };

Journal operator+(Journal a, const Journal& b)
{
    // The first journal is taken by value, so appending to it leaves the shared start constants
    // unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}

TEST_P(ShowFlows, CallEachCallbackOnceInOrder)
{
    const FlowCase& c = GetParam();
    AdsWorld ads = openWorld();
    c.video ? requestVideo(ads) : requestInterstitial(ads);
    c.notify(ads);
    EXPECT_EQ(ads.journal, c.expected);
    // The callbacks called were cleared: the network repeating its reports reaches no caller again.
    ads.journal.clear();
    c.notify(ads);
    // Callback lines begin with "on", and rfind with position 0 matches only at the start of a
    // line. Lines beginning with "send", "event" or "network" may repeat.
    for (const auto& line : ads.journal)
        EXPECT_EQ(line.rfind("on", 0), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(AdShowFlowTest, ShowFlows,
    ::testing::Values(
        FlowCase { "VideoRewardedThenClosed",
            true, [](AdsWorld& a) {
                // The reward is paid when the network reports it, without waiting for the close.
                a.manager->rewardedVideoAdRewardedEvent();
                // The reward has been reported, so closing adds only onClosed and its event, with
                // no cancel.
                a.manager->rewardedVideoAdClosedEvent();
            },
            kVideoStart + Journal { "send ad_rewarded_show placement=continue", "onFinishedSuccess", "event RewardedVideoAdRewarded", "onClosed", "event RewardedVideoAdClosed" } },
        FlowCase { "VideoClosedBeforeTheReward",
            true, [](AdsWorld& a) {
                // No reward came first, so the close is followed by the cancel: onClosed, then
                // analytics, then onCanceled.
                a.manager->rewardedVideoAdClosedEvent();
            },
            kVideoStart + Journal { "onClosed", "event RewardedVideoAdClosed", "send ad_rewarded_cancel placement=continue", "onCanceled", "event RewardedVideoAdCanceled" } },
        FlowCase { "VideoFailsToDisplay",
            true, [](AdsWorld& a) {
                // A failed display calls onError alone; neither onClosed nor onCanceled follows.
                a.manager->rewardedVideoAdShowFailedEvent("DISPLAY_FAILED");
            },
            kVideoStart + Journal { "send ad_rewarded_fail fail_reason=DISPLAY_FAILED placement=continue", "onError DISPLAY_FAILED", "event RewardedVideoAdShowFailed" } },
        FlowCase { "InterstitialClosed",
            false, [](AdsWorld& a) {
                // Analytics hears of the interstitial's show only now, at its close, after the
                // caller's onClosed.
                a.manager->interstitialAdClosedEvent();
            },
            kInterStart + Journal { "onClosed", "send ad_interstitial_show placement=level_end", "event InterstitialAdClosed" } },
        FlowCase { "InterstitialFailsToDisplay",
            false, [](AdsWorld& a) {
                // The listeners hear of the failure before the caller's onError, the reverse of
                // the video case.
                a.manager->interstitialAdShowFailedEvent("DISPLAY_FAILED");
            },
            kInterStart + Journal { "send ad_interstitial_fail fail_reason=DISPLAY_FAILED placement=level_end", "event InterstitialAdShowFailed", "onError DISPLAY_FAILED" } }),
    testing_support::ByName {});

TEST(AdShowFlowTest, ClosingAnInterstitialRestartsItsCooldownAndLoadsTheNext)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 30), cooldown("reward", AdType::Reward, 30) });
    ads.manager->stopCooldowns(AdType::Inter);
    requestInterstitial(ads);
    ads.manager->interstitialAdClosedEvent();
    EXPECT_FALSE(ads.manager->isCooldownCompleted("inter"));
    EXPECT_EQ(ads.manager->interstitialLoads, 1);
    ads.manager->interstitialAdShowFailedEvent("late");
    EXPECT_EQ(ads.manager->interstitialLoads, 2);
}

TEST(AdShowFlowTest, ClosingAVideoRestartsItsCooldownAndEveryInterstitialOneWhenConfigured)
{
    for (bool reset : { true, false }) {
        AdsWorld ads({ cooldown("inter", AdType::Inter, 30), cooldown("reward", AdType::Reward, 30) });
        ads.config->m_resetIntersAfterRewardVideo = reset;
        ads.manager->stopCooldowns(AdType::Inter);
        ads.manager->stopCooldowns(AdType::Reward);
        requestVideo(ads);
        ads.manager->rewardedVideoAdRewardedEvent();
        ads.manager->rewardedVideoAdClosedEvent();
        EXPECT_FALSE(ads.manager->isCooldownCompleted("reward"));
        // With the flag the interstitial runs again and isn't completed; without it the stop from
        // above still holds, hence !reset.
        EXPECT_EQ(ads.manager->isCooldownCompleted("inter"), !reset) << "reset " << reset;
    }
}

namespace {

struct RefusalCase {
    const char* name;
    void (*arrange)(AdsWorld&);
    Journal expected;
    const char* warning; // nullptr: no warning
};

class VideoRefusals : public ::testing::TestWithParam<RefusalCase> { };

}

TEST_P(VideoRefusals, AnswerMinusOneAtOnce)
{
    const RefusalCase& c = GetParam();
    // Both cooldowns are zero and a frame is 0.1 s, so a refusal comes from what arrange() sets
    // up, and 4 frames are 0.4 s.
    AdsWorld ads({ cooldown("inter", AdType::Inter, 0), cooldown("reward", AdType::Reward, 0) }, 0.1f);
    c.arrange(ads);
    // Arranging may show a video of its own; only the lines of the refused request are to be
    // compared.
    ads.journal.clear();
    engine::CapturingLog log;
    // A refusal is no configuration fault: the result is ok and the caller learns of it through
    // onError -1.
    ASSERT_TRUE(ads.requestVideo("continue").ok());
    EXPECT_EQ(ads.journal, c.expected);
    if (c.warning != nullptr)
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
    else
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
}

// The state checker's refusals send nothing to analytics. A missing video sends the failure before
// onError, a running cooldown after it. In the cooldown row index 1 is the reward, whose length
// goes from 0 to 30; clearCooldown() then starts it with the new length.
INSTANTIATE_TEST_SUITE_P(AdShowFlowTest, VideoRefusals,
    ::testing::Values(
        RefusalCase { "WhileAVideoIsOnScreen", [](AdsWorld& a) { requestVideo(a); }, { "onError -1" }, nullptr },
        RefusalCase { "FourTenthsOfASecondAfterTheLastClosed",
            [](AdsWorld& a) {
                requestVideo(a);
                a.manager->rewardedVideoAdClosedEvent();
                a.runner.step(4);
            },
            { "onError -1" }, nullptr },
        RefusalCase { "NoVideoLoaded", [](AdsWorld& a) { a.manager->rewardedReady = false; },
            { "send ad_rewarded_fail fail_reason=RewardedVideo is not ready placement=continue", "onError -1" }, nullptr },
        RefusalCase { "ItsCooldownRunning", [](AdsWorld& a) { a.config->m_cooldownConfigs[1]->m_cooldown = 30; a.manager->clearCooldown(std::string("reward")); },
            { "onError -1", "send ad_rewarded_fail fail_reason=RewardedVideo is not ready placement=continue" }, "Reward video cooldown" }),
    testing_support::ByName {});

TEST(AdShowFlowTest, SixTenthsOfASecondAfterTheLastVideoTheCheckerLetsTheNextOneThrough)
{
    AdsWorld ads({ cooldown("reward", AdType::Reward, 0) }, 0.1f);
    requestVideo(ads);
    ads.manager->rewardedVideoAdClosedEvent();
    // Six frames of 0.1 s are 0.6 s. The table above shows a refusal at 0.4 s, so the checker's
    // pause ends between the two.
    ads.runner.step(6);
    EXPECT_EQ(ads.checker->cantShowReason(), AdsStateChecker::CantShowReason::None);
    ads.journal.clear();
    ASSERT_TRUE(ads.requestVideo("continue").ok());
    EXPECT_EQ(ads.journal.front(), "send ad_rewarded_start placement=continue");
}

TEST(AdShowFlowTest, SkippedVideoPaysAndClosesAtOnceSendingNothing)
{
    AdsWorld ads = openWorld();
    ads.manager->setIsSkipRewardedVideo(true);
    engine::CapturingLog log;
    ASSERT_TRUE(ads.requestVideo("continue").ok());
    EXPECT_EQ(ads.journal, (Journal { "onFinishedSuccess", "onClosed" }));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "WARNING: Rewarded ad skipped. You can disable the function in the SRDebugger."));
    // No close report will come from the network, so the skip itself must leave the checker free
    // or later videos would be refused.
    EXPECT_FALSE(ads.checker->isUnderShowing());
}

namespace {

struct InterRefusalCase {
    const char* name;
    void (*arrange)(AdsWorld&);
    Journal expected;
    engine::LogLevel level;
    const char* line;
};

class InterstitialRefusals : public ::testing::TestWithParam<InterRefusalCase> { };

}

TEST_P(InterstitialRefusals, ReturnFalseWithoutCallingOnError)
{
    const InterRefusalCase& c = GetParam();
    AdsWorld ads({ cooldown("inter", AdType::Inter, 30) });
    // Each row starts with the cooldown completed, so the two cooldown rows restart it in
    // arrange() and the others are refused for their own reason.
    ads.manager->stopCooldowns(AdType::Inter);
    c.arrange(ads);
    engine::CapturingLog log;
    auto shown = ads.manager->showInterstitial(ads.note("onClosed"), ads.noteError(), "level_end");
    ASSERT_TRUE(shown.ok());
    EXPECT_FALSE(*shown);
    // noteError() would add an "onError" line, and no row expects one; the false result is what
    // tells the caller of the refusal.
    EXPECT_EQ(ads.journal, c.expected);
    EXPECT_TRUE(log.contains(c.level, c.line));
}

// A skipped interstitial returns false but still calls onClosed, so a caller that continues on
// close isn't left waiting. An ad that isn't ready is reported to analytics as a failure; one in
// cooldown isn't.
INSTANTIATE_TEST_SUITE_P(AdShowFlowTest, InterstitialRefusals,
    ::testing::Values(
        InterRefusalCase { "DuringItsCooldown", [](AdsWorld& a) { a.manager->clearCooldowns(AdType::Inter); }, {}, engine::LogLevel::Info, "Interstitial Cooldown" },
        InterRefusalCase { "DuringItsCooldownTheNeededEventStillGoes",
            [](AdsWorld& a) {
                // With this flag the needed event is sent although the cooldown refuses the show.
                a.config->m_enabledInterNeededEvent = true;
                a.manager->clearCooldowns(AdType::Inter);
            },
            { "send ad_interstitial_needed placement=level_end" }, engine::LogLevel::Info, "Interstitial Cooldown" },
        InterRefusalCase { "NotReady", [](AdsWorld& a) { a.manager->interstitialReady = false; },
            { "send ad_interstitial_fail fail_reason=Interstitial is not ready placement=level_end" }, engine::LogLevel::Info, "!IsInterstitialReady()" },
        InterRefusalCase { "Skipped", [](AdsWorld& a) { a.manager->setIsSkipInterstitial(true); }, { "onClosed" }, engine::LogLevel::Warning,
            "WARNING: Interstitial skipped. You can disable the function in the SRDebugger." }),
    testing_support::ByName {});

namespace {

struct ConfigFaultCase {
    const char* name;
    std::vector<std::shared_ptr<AdCooldownConfig>> (*cooldowns)();
    bool video;
    // Empty means the caller names no cooldown, and the manager must find the only one of the ad's
    // type; with two of them it can't choose and raises an error.
    std::optional<std::string> id;
    const char* error;
};

class MissingCooldowns : public ::testing::TestWithParam<ConfigFaultCase> { };

}

TEST_P(MissingCooldowns, AreRaisedToTheCallerAndLeaveTheManagerUsable)
{
    const ConfigFaultCase& c = GetParam();
    AdsWorld ads(c.cooldowns());
    engine::CapturingLog log;
    std::string error;
    if (c.video) {
        auto result = ads.requestVideo("continue", c.id);
        ASSERT_FALSE(result.ok());
        error = result.error();
    } else {
        auto result = ads.manager->showInterstitial(ads.note("onClosed"), ads.noteError(), "level_end", c.id);
        ASSERT_FALSE(result.ok());
        error = result.error();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ads.journal, Journal {}) << "no callback, no send";
    // Had the request left the checker marked as showing, later videos would be refused.
    EXPECT_FALSE(ads.checker->isUnderShowing());
}

// The third row's id exists but names an interstitial, so finding the id isn't enough: its type
// has to match too.
INSTANTIATE_TEST_SUITE_P(AdShowFlowTest, MissingCooldowns,
    ::testing::Values(
        ConfigFaultCase { "NoRewardCooldown", [] { return std::vector { cooldown("inter", AdType::Inter, 0) }; }, true, std::nullopt, "Cooldown config with ad type Reward not exist!" },
        ConfigFaultCase { "TwoRewardCooldownsAndNoId",
            [] { return std::vector { cooldown("a", AdType::Reward, 0), cooldown("b", AdType::Reward, 0) }; }, true, std::nullopt,
            "Unable to determine cooldown, specify param cooldownId" },
        ConfigFaultCase { "RewardIdOfAnInterstitial", [] { return std::vector { cooldown("inter", AdType::Inter, 0) }; }, true, "inter",
            "Can't find cooldown config for reward video" },
        ConfigFaultCase { "NoInterCooldown", [] { return std::vector { cooldown("reward", AdType::Reward, 0) }; }, false, std::nullopt, "Cooldown config with ad type Inter not exist!" },
        ConfigFaultCase { "UnknownInterId", [] { return std::vector { cooldown("inter", AdType::Inter, 0) }; }, false, "menu",
            "Can't find cooldown config for inter ad type" }),
    testing_support::ByName {});

TEST(AdShowFlowTest, AnIdOfTheWrongTypeIsLoggedBeforeItIsRaised)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 0), cooldown("reward", AdType::Reward, 0) });
    engine::CapturingLog log;
    EXPECT_FALSE(ads.requestVideo("continue", "inter").ok());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cooldown config with id inter has wrong ad type"));
    // The refused request released the checker: the next one with the right id shows.
    ads.runner.step(4);
    ASSERT_TRUE(ads.requestVideo("continue", "reward").ok());
    // The refused request wrote nothing to the journal, so its first line is from this second
    // request.
    EXPECT_EQ(ads.journal.front(), "send ad_rewarded_start placement=continue");
}

TEST(AdShowFlowTest, AFailedInterstitialLoadRetriesAfterItsDelayUpToTheCap)
{
    AdsWorld ads({ cooldown("inter", AdType::Inter, 0) });
    ads.config->m_interstitialReloadMaxAttempts = 2;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ads.manager->interstitialAdLoadFailedEvent();
        ads.runner.step(19); // 4.75 s of the 5
        // At 4.75 s the retry is still waiting, so the count is that of the attempts before; one
        // more frame reaches 5 s and loads.
        EXPECT_EQ(ads.manager->interstitialLoads, attempt - 1);
        ads.runner.step(1);
        EXPECT_EQ(ads.manager->interstitialLoads, attempt);
    }
    engine::CapturingLog log;
    ads.manager->interstitialAdLoadFailedEvent();
    EXPECT_TRUE(log.contains("Max interstitial reload attempts reached"));
    ads.runner.step(40);
    EXPECT_EQ(ads.manager->interstitialLoads, 2);
    ads.manager->interstitialAdReadyEvent();
    EXPECT_EQ(ads.manager->interstitialReloadAttempts(), 0);
    // Two failures in the loop and one past the cap: listeners hear of each, retried or not.
    EXPECT_EQ(std::count(ads.journal.begin(), ads.journal.end(), "event InterstitialAdLoadFailed"), 3);
}

TEST(AdShowFlowTest, BannerShowsOnceLoadedAndAsksForALoadBefore)
{
    AdsWorld ads = openWorld();
    EXPECT_FALSE(ads.manager->displayBanner());
    EXPECT_EQ(ads.manager->bannerLoads, 1);
    ads.manager->bannerAdLoadedEvent();
    EXPECT_EQ(ads.journal, (Journal { "event BannerLoaded" }));
    EXPECT_TRUE(ads.manager->displayBanner());
    EXPECT_EQ(ads.manager->bannerShows, 1);
    EXPECT_EQ(ads.manager->bannerLoads, 1);
}

TEST(AdShowFlowTest, TwoCooldownsUnderOneIdStopTheManagerFromStarting)
{
    // Must exist before the world, because the duplicate id is logged while AdsWorld is being
    // built.
    engine::CapturingLog log;
    AdsWorld ads({ cooldown("inter", AdType::Inter, 0), cooldown("inter", AdType::Inter, 30) });
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cooldown config with id inter is listed twice"));
    // The manager never started, so even the id listed first can't be used, and the request ends
    // in an error, not in a plain refusal.
    EXPECT_FALSE(ads.manager->showInterstitial().ok());
}
