// The ad adapter over the mediation stand-in, booted as the program boots them: each show flow from the
// request to the callbacks the caller hears, the placards a player closes, the back-off of failed loads,
// the empty key, consent, and the stand-in's script reader.
#include "support/AdsBoot.h"
#include "support/CaseName.h"

#include "framework/ads/applovin/ApplovinAdManager.h"
#include "framework/ads/applovin/RoasCacheModel.h"
#include "framework/composition/ContainerContext.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using framework::ApplovinAdManager;
using framework::MaxAdFormat;
using Journal = std::vector<std::string>;

// One booted ad set-up with its own world. The request methods write each callback they hear into
// the journal in order of arrival, and the tests compare that journal with the expected course.
// The callbacks refer to this object, so it has to outlive the frames that are stepped.
class AdsRun {
public:
    explicit AdsRun(sdk::MediationScript script, const std::function<void(framework::ApplovinAdConfig&)>& tune = {},
        const std::string& internetCheckUrl = {})
    {
        world = std::make_unique<engine::World>(engine::WorldSettings {});
        runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0f / 60);
        m_tune = tune;
        world->build([&] { testing_support::bootAds(*world, script, internetCheckUrl); });
        // Tuning needs the manager, which exists once the world is built, and it is done before
        // the first frames are stepped. The manager hands out its config as const, hence the cast.
        if (m_tune)
            m_tune(const_cast<framework::ApplovinAdConfig&>(manager().config()));
        // Five frames let the start-up get under way before a test makes its first request.
        runner->step(5);
    }

    framework::Container& container() { return world->findObjectOfType<framework::ContainerContext>()->container(); }
    ApplovinAdManager& manager() { return *container().resolve<ApplovinAdManager>(); }
    sdk::MediationSdk& mediation() { return *testing_support::mediationOf(*world); }

    // The assertion covers whether the request was taken, not whether an ad was shown: with no
    // fill the request is still taken, and the answer comes through the error callback as "error
    // -1".
    void requestVideo()
    {
        auto asked = manager().tryShowRewardedVideo([this] { journal.push_back("closed"); }, [this] { journal.push_back("success"); },
            [this] { journal.push_back("canceled"); }, [this](const std::string& e) { journal.push_back("error " + e); }, "test");
        ASSERT_TRUE(asked) << asked.error();
    }
    // The result has two layers: an error if the call itself failed, else a bool that tells
    // whether an ad was started. The word is added after the call returns, so "shown" stands
    // before the callbacks of later frames.
    void requestInterstitial()
    {
        auto shown = manager().showInterstitial([this] { journal.push_back("closed"); }, [this](const std::string& e) { journal.push_back("error " + e); });
        ASSERT_TRUE(shown) << shown.error();
        journal.push_back(*shown ? "shown" : "refused");
    }
    // A tap on the placard's close control, as the pick would deliver it.
    void tapClose()
    {
        engine::GameObject* close = mediation().closeControl();
        ASSERT_NE(close, nullptr) << "no close control is up";
        close->getComponent<engine::UiButton>()->click();
    }
    void seconds(double s) { runner->stepSeconds(s); }

    // Declared before the world so that it captures the lines of the boot as well, and is still
    // there while the world is being destroyed.
    engine::CapturingLog log;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Journal journal;

private:
    std::function<void(framework::ApplovinAdConfig&)> m_tune;
};

// One course of a show: the script settings, the moment of the tap, and the exact journal that
// must result, in which the order counts.
struct FlowCase {
    const char* name;
    sdk::AdsMode mode;
    bool autoClose;
    bool rewarded;
    // Seconds after the request at which the close control is tapped (< 0: never).
    double closeAt;
    Journal heard;
    bool placardSeen;
};

// GoogleTest finds this by argument type and prints the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShowFlow : public ::testing::TestWithParam<FlowCase> { };

TEST_P(ShowFlow, CallbacksFollowWhatThePlacardDid)
{
    const FlowCase& c = GetParam();
    sdk::MediationScript script = sdk::applyMode(testing_support::answeringScript(), c.mode);
    script.autoClose = c.autoClose;
    // The reward and the interstitial's close control both come 2 s after the start, so the taps
    // in the table fall on a chosen side: 1.0 is before the reward, 3.0 after it, and 2.5 after
    // the control has appeared.
    script.rewardedSeconds = 2;
    script.interstitialCloseAfterSeconds = 2;
    AdsRun run(script, [](framework::ApplovinAdConfig& config) {
        for (auto& cooldown : config.m_cooldownConfigs)
            cooldown->m_cooldown = 0;
    });
    // Zero in the config takes care of cooldowns that start later; this call ends one that may be
    // running already. A running cooldown could have the interstitial refused.
    run.manager().stopCooldowns(framework::AdType::Inter);
    // Half a second for the first loads to be answered, so that the request meets a settled state.
    run.seconds(0.5);
    if (c.rewarded)
        run.requestVideo();
    else
        run.requestInterstitial();
    bool seen = false;
    // 300 frames are 5 s, enough for the latest tap at 3 s and what follows it. The placard is
    // gone again by the end, so seen remembers that it was up in some frame.
    for (int frame = 0; frame < 300; ++frame) {
        run.runner->step();
        seen = seen || run.mediation().placardUp();
        // The frame number equals this value once, so there is a single tap: a closeAt of 2.5
        // gives frame 150. The rows with -1 never tap.
        if (c.closeAt >= 0 && frame == static_cast<int>(c.closeAt * 60))
            run.tapClose();
    }
    EXPECT_EQ(run.journal, c.heard);
    EXPECT_EQ(seen, c.placardSeen);
    EXPECT_FALSE(run.mediation().placardUp());
    EXPECT_TRUE(run.manager().pauseListenerActive()) << "the pause listener must be back once the ad is gone";
}

// Without fill the two formats answer differently: the video reports through its error callback,
// the interstitial through its return value. If the display fails, the interstitial has already
// counted as shown and the error follows. A video closed before the reward ends in "canceled" and
// has no "success".
INSTANTIATE_TEST_SUITE_P(Adapter, ShowFlow,
    ::testing::Values(
        FlowCase { "video watched to the end", sdk::AdsMode::Fill, true, true, -1, { "success", "closed" }, true },
        FlowCase { "video closed early", sdk::AdsMode::Fill, false, true, 1.0, { "closed", "canceled" }, true },
        FlowCase { "video closed after the reward", sdk::AdsMode::Fill, false, true, 3.0, { "success", "closed" }, true },
        FlowCase { "video with no fill", sdk::AdsMode::NoFill, true, true, -1, { "error -1" }, false },
        FlowCase { "video that fails to display", sdk::AdsMode::Fail, true, true, -1, { "error AdDisplayFailed" }, false },
        FlowCase { "interstitial closed when it may", sdk::AdsMode::Fill, false, false, 2.5, { "shown", "closed" }, true },
        FlowCase { "interstitial closing itself", sdk::AdsMode::Fill, true, false, -1, { "shown", "closed" }, true },
        FlowCase { "interstitial with no fill", sdk::AdsMode::NoFill, true, false, -1, { "refused" }, false },
        FlowCase { "interstitial that fails to display", sdk::AdsMode::Fail, true, false, -1, { "shown", "error AdDisplayFailed" }, false }),
    testing_support::ByName {});

TEST(Adapter, TheInterstitialCloseControlIsOnlyThereAfterItsCountdown)
{
    sdk::MediationScript script = testing_support::answeringScript();
    script.autoClose = false;
    script.interstitialCloseAfterSeconds = 3;
    AdsRun run(script);
    run.manager().stopCooldowns(framework::AdType::Inter);
    run.requestInterstitial();
    // At 2.5 s of the 3 s countdown the placard is up without a control; one second later, at 3.5
    // s, the control must be there.
    run.seconds(2.5);
    EXPECT_TRUE(run.mediation().placardUp());
    EXPECT_EQ(run.mediation().closeControl(), nullptr);
    run.seconds(1);
    ASSERT_NE(run.mediation().closeControl(), nullptr);
    EXPECT_EQ(run.mediation().closeControl()->name(), "InterstitialPlacardClose");
}

TEST(Adapter, FailedLoadsBackOffTwoToTheAttemptsCappedAtSixtyFourSeconds)
{
    // The delay is 2 to the power of the attempt: 32 for 5 and 64 for 6. For attempt 40 the cap
    // must hold as well, although the plain power would not fit in 32 bits.
    EXPECT_EQ(ApplovinAdManager::retryDelaySeconds(1), 2);
    EXPECT_EQ(ApplovinAdManager::retryDelaySeconds(5), 32);
    EXPECT_EQ(ApplovinAdManager::retryDelaySeconds(6), 64);
    EXPECT_EQ(ApplovinAdManager::retryDelaySeconds(40), 64);

    // No fill: each format retries on its own schedule, measured by the loads the stand-in is asked for.
    AdsRun run(sdk::applyMode(testing_support::answeringScript(), sdk::AdsMode::NoFill));
    std::vector<double> rewardedLoads;
    int seen = run.mediation().loadRequests(MaxAdFormat::Rewarded);
    // 200 s of game time. The retries are due at about 2, 6, 14, 30, 62, 126 and 190 s, which
    // makes seven loads, one more than the number of gaps compared.
    for (int frame = 0; frame < 60 * 200; ++frame) {
        run.runner->step();
        // The counter is read after each frame, so a load is timed to within one frame of 1/60 s.
        if (int now = run.mediation().loadRequests(MaxAdFormat::Rewarded); now != seen) {
            seen = now;
            rewardedLoads.push_back(run.world->time().time());
        }
    }
    // The first load failed at start; the loads seen here are the retries, so their gaps are retries 2 on.
    const std::vector<double> expected { 4, 8, 16, 32, 64, 64 };
    ASSERT_GE(rewardedLoads.size(), expected.size() + 1);
    // Measured from the start of the world and not between two loads, so the time the first load
    // took to fail is included and the tolerance is wider.
    EXPECT_NEAR(rewardedLoads[0], 2, 0.2) << "the first retry";
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rewardedLoads[i + 1] - rewardedLoads[i], expected[i], 0.1) << "retry " << i + 2;
    // After the load at 190 s the next one is due 64 s later, at about 254 s, so the unit is still
    // waiting at the end.
    EXPECT_EQ(run.manager().status(MaxAdFormat::Rewarded).state, ApplovinAdManager::UnitState::Retrying);
}

TEST(Adapter, InterstitialRetriesStopAtTheCapWithALogLine)
{
    AdsRun run(sdk::applyMode(testing_support::answeringScript(), sdk::AdsMode::NoFill),
        [](framework::ApplovinAdConfig& config) { config.m_interstitialReloadMaxAttempts = 3; });
    // The three allowed retries come after 2, 4 and 8 s, that is at 14 s in total, and one more
    // second covers the time the loads take to fail.
    run.seconds(2 + 4 + 8 + 1);
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Interstitial), 4) << "the first load and three retries";
    EXPECT_TRUE(run.log.contains("Max interstitial reload attempts reached"));
    // Far longer than the largest delay of 64 s, so a fourth retry would have shown itself by now,
    // as would a second log line.
    run.seconds(200);
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Interstitial), 4);
    EXPECT_EQ(run.log.count("Max interstitial reload attempts reached"), 1u);
}

TEST(Adapter, AnEmptyKeyWarnsAndNoAdIsEverAskedFor)
{
    sdk::MediationScript script = testing_support::answeringScript();
    script.sdkKey.clear();
    AdsRun run(script);
    run.seconds(5);
    EXPECT_TRUE(run.log.contains(engine::LogLevel::Warning, "Applovin max sdk key is empty"));
    EXPECT_FALSE(run.mediation().isInitialized());
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Rewarded), 0);
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Interstitial), 0);
    // The request is still taken, and the caller hears the same error as when there is no fill.
    run.requestVideo();
    EXPECT_EQ(run.journal, Journal { "error -1" });
}

// The internet-check page of a loopback server: 503 while "offline", 204 once online.
class ProbePage {
public:
    ProbePage()
    {
        m_server.Get("/generate_204", [this](const httplib::Request&, httplib::Response& res) {
            ++m_hits;
            res.status = m_online ? 204 : 503;
        });
        // The system picks a free port, so test runs side by side do not collide; the number goes
        // into url().
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The constructor returns once the server is running, so the first probe cannot arrive
        // before there is someone to answer it.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~ProbePage()
    {
        // stop() makes the listening call return, which lets join() finish. The thread has to be
        // joined before its member is destroyed, as destroying a joinable thread ends the program.
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/generate_204"; }
    void goOnline() { m_online = true; }
    int hits() const { return m_hits; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port { 0 };
    // The handler reads this on the server's threads while the test sets it on its own, hence the
    // atomics.
    std::atomic<bool> m_online { false };
    std::atomic<int> m_hits { 0 };
};

// Frames are stepped (game and loop time advance by the frame) until done, or ten seconds of the wall clock
// have passed: the probe's HTTP exchange happens on the wall clock.
bool stepUntil(AdsRun& run, const std::function<bool()>& done)
{
    // Two clocks are at work: stepping moves game time as fast as the frames can be computed,
    // while the limit is real time, so a condition that never comes true ends the wait instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        run.runner->step();
    // Asked once more, so a condition met by the very last step still counts.
    return done();
}

TEST(Adapter, OfflineLoadsWaitForTheProbeAndTheFirstRetryComesTwoSecondsAfterIt)
{
    // Declared before the run so that the server outlives the world that sends it requests.
    ProbePage page;
    sdk::MediationScript script = sdk::applyMode(testing_support::answeringScript(), sdk::AdsMode::NoFill);
    script.reachable = false;
    AdsRun run(script, {}, page.url());
    // The interstitial's own wait asks the probe too, so on a busy machine the probe's hits can come before the
    // first rewarded load has failed: wait for both.
    auto rewarded = [&] { return run.manager().status(MaxAdFormat::Rewarded).state; };
    ASSERT_TRUE(stepUntil(run, [&] { return page.hits() >= 3 && rewarded() == ApplovinAdManager::UnitState::WaitingForNetwork; }))
        << "the probe is asked again every 10 s while offline, and the rewarded retry waits for it";
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Rewarded), 1) << "the first load needs no network; its retry waits";
    EXPECT_EQ(run.mediation().loadRequests(MaxAdFormat::Interstitial), 0);
    // Waiting for the network does not use up an attempt; the count goes to 1 once the retry is
    // scheduled.
    EXPECT_EQ(run.manager().rewardedAdRetryAttempt(), 0u);

    page.goOnline();
    ASSERT_TRUE(stepUntil(run, [&] { return run.manager().status(MaxAdFormat::Rewarded).state == ApplovinAdManager::UnitState::Retrying; }));
    // Taken in the first frame in which the retry is seen to be scheduled. Attempt 1 means a delay
    // of 2 s of game time, and the tolerance of 0.05 s is three frames.
    const double scheduled = run.world->time().time();
    EXPECT_EQ(run.manager().rewardedAdRetryAttempt(), 1u);
    ASSERT_TRUE(stepUntil(run, [&] { return run.mediation().loadRequests(MaxAdFormat::Rewarded) == 2; }));
    EXPECT_NEAR(run.world->time().time() - scheduled, 2.0, 0.05);
    EXPECT_TRUE(stepUntil(run, [&] { return run.mediation().loadRequests(MaxAdFormat::Interstitial) >= 1; }))
        << "online, the interstitial loads at its own next check";
}

TEST(Adapter, ConsentFollowsTheDataSharingStatusOnceTheSdkIsUp)
{
    AdsRun run(testing_support::answeringScript());
    EXPECT_TRUE(run.mediation().isInitialized());
    EXPECT_TRUE(run.mediation().hasUserConsent());
    EXPECT_FALSE(run.mediation().doNotSell());
    // One status drives both flags, in opposite directions: Disabled withdraws the consent and
    // sets the do-not-sell mark.
    run.manager().onShareAdsDataValueSet(framework::AnalyticsStatus::Disabled);
    EXPECT_FALSE(run.mediation().hasUserConsent());
    EXPECT_TRUE(run.mediation().doNotSell());
    EXPECT_EQ(run.mediation().sdkKey(), "test-key");
}

TEST(Adapter, ThePauseListenerLogsAndIsOffWhileAVideoIsUp)
{
    sdk::MediationScript script = testing_support::answeringScript();
    // Without closing by itself the video stays up until the tap, so the time in which the
    // listener is off can be observed.
    script.autoClose = false;
    AdsRun run(script);
    run.world->setApplicationPaused(true);
    run.world->setApplicationPaused(false);
    EXPECT_TRUE(run.log.contains("ApplovinAdManager.OnApplicationPause value: True"));
    EXPECT_TRUE(run.log.contains("ApplovinAdManager.OnApplicationPause value: False"));
    run.requestVideo();
    EXPECT_FALSE(run.manager().pauseListenerActive());
    // The placard needs some frames to come up before there is a control to tap. For a video the
    // control is there at once, unlike the interstitial's.
    run.seconds(0.2);
    run.tapClose();
    run.seconds(0.2);
    EXPECT_TRUE(run.manager().pauseListenerActive());
    EXPECT_FALSE(run.manager().recentReports().empty());
    EXPECT_EQ(run.manager().recentReports().back(), "REWARDED loaded") << "the next video was asked for after the close";
}

TEST(Adapter, EachShownImpressionReachesTheRevenueBatchWhichAPauseSends)
{
    sdk::MediationScript script = testing_support::answeringScript();
    script.revenuePerImpression = 0.0125;
    AdsRun run(script);
    // The container hands out the model that the adapter writes to, so its count can be followed
    // from here.
    auto cache = run.container().resolve<framework::RoasCacheModel>();
    EXPECT_EQ(cache->data().EventsCount, 0);
    run.requestVideo();
    // Time enough for the video to play out and close by itself, as the journal confirms.
    run.seconds(2);
    EXPECT_EQ(run.journal, (Journal { "success", "closed" }));
    EXPECT_EQ(cache->data().EventsCount, 1) << "one rewarded impression";
    // Sending empties the batch, so the count falls back to 0 within this call, with no frame
    // stepped.
    run.world->setApplicationPaused(true);
    EXPECT_EQ(cache->data().EventsCount, 0) << "a pause sends the batch";
    run.world->setApplicationPaused(false);
}

TEST(MediationScriptFile, RefusesWhatItCannotUseNamingTheFileAndField)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // "ads.json" is just the name that the messages begin with; the text is passed in directly. A
    // field that the script does not know is refused instead of skipped, so a misspelt name cannot
    // go unnoticed.
    const Case cases[] = {
        { "[]", "ads.json: not a JSON object" },
        { "{\"fill\": 1}", "ads.json: fill is not a field of the mediation script" },
        { "{\"fill_rate\": 1.5}", "ads.json: fill_rate is 1.5, not a number from 0 to 1" },
        { "{\"load_latency_seconds\": -1}", "ads.json: load_latency_seconds is -1, not a number from 0 to 600" },
        { "{\"load_error\": \"Boom\"}", "ads.json: load_error is \"Boom\", not an error name such as \"NoFill\" or \"AdDisplayFailed\"" },
        { "{\"network_names\": []}", "ads.json: network_names is not a list of 1 to 32 names" },
        { "{\"network_names\": [\"\"]}", "ads.json: network_names[0] is not a name of 1 to 64 characters" },
        { "{\"auto_close\": 1}", "ads.json: auto_close is 1, not true or false" },
        { "{\"sdk_key\": 7}", "ads.json: sdk_key is not a text of at most 128 characters" },
    };
    for (const Case& c : cases) {
        auto read = sdk::parseMediationScript(c.text, "ads.json");
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error(), c.error);
    }
    sdk::MediationScript script = testing_support::answeringScript();
    script.networkNames = { "A", "B" };
    script.fillRate = 0.25;
    // What the writer puts out must pass the strict reader and come back the same. The fill rate
    // of 0.25 is exact in binary, so it can be compared for equality.
    auto again = sdk::parseMediationScript(sdk::writeMediationScript(script), "written");
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->networkNames, script.networkNames);
    EXPECT_EQ(again->fillRate, 0.25);
    EXPECT_EQ(again->sdkKey, "test-key");
    // The path is built from the source directory fixed at compile time, so it does not depend on
    // where the test is started. The key in this file must not be empty, because without one no ad
    // would be asked for.
    auto shipped = sdk::readMediationScript(std::string(COILIX_SOURCE_DIR) + "/data/ads/mediation.json");
    ASSERT_TRUE(shipped) << shipped.error();
    EXPECT_FALSE(shipped->sdkKey.empty());
}

}
