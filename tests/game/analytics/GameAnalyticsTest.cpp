// The game's analytics events from the shipped gameplay scene: the start events of each scene start (the
// install event once), losses and the win with the attempts count of each try, the install-day level events
// by hours since the install, and the ad events; each routed by its mask (an in-house backend takes every
// event, a Firebase one only those for all backends) with the default parameters the hub adds.
#include "framework/analytics/RecordingBackend.h"

#include "support/ScratchDirectory.h"

#include "content/GameScenes.h"
#include "content/LevelFlowUi.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/IntersitialAdController.h"
#include "game/analytics/CalculateD137.h"
#include "game/analytics/SendAnalytics.h"
#include "game/level/GameManager.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AnalyticsModel.h"
#include "framework/composition/Container.h"
#include "framework/storage/Storage.h"

#include "engine/DateText.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

namespace {

using analytics_fixture::RecordingBackend;

// Plays the shipped gameplay scene headlessly on a hand-set clock and compares the event lines
// that two recording backends, one in-house and one Firebase, receive. The scene's components send
// their events to the hub, which passes them to the backends by mask, and the tests read each
// backend's received list. The backends are attached before a scene is loaded, since the load
// itself sends the start events. Level, attempts and install time live in the world's store and
// carry over from one scene load to the next within a test. The instant returned here is where the
// clock starts, so hours since the install begin at 0.
engine::DateTime installedAt()
{
    return *engine::DateTime::fromParts({ 2026, 12, 1, 9, 0, 0 }, engine::DateTimeKind::Utc);
}

class GameAnalyticsScene : public ::testing::Test {
protected:
    GameAnalyticsScene()
    {
        engine::WorldSettings settings;
        settings.seed = 7;
        // The analytics model gets this same clock, so one clock->set() moves the time for the
        // game and for the model together.
        settings.clock = clock;
        world = std::make_unique<engine::World>(std::move(settings));
        runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0f / 60.0f);
        auto hub = framework::AdsAnalytics::instance(*world);
        // The storage only borrows the world's store, so the model must not outlive the world.
        // Being declared after world, it is destroyed before it.
        model = std::make_shared<framework::AnalyticsModel>(std::make_shared<framework::Storage>(framework::borrowed(world->store())), clock);
        inhouse = std::make_unique<RecordingBackend>(hub, model, framework::AnalyticsType::Inhouse);
        firebase = std::make_unique<RecordingBackend>(hub, model, framework::AnalyticsType::Firebase);
        // Both steps come before the first scene load; a backend enabled later would miss the
        // install and session events that the first start sends.
        for (RecordingBackend* backend : { inhouse.get(), firebase.get() }) {
            backend->created();
            backend->enable();
        }
        content::registerGameScenes(*world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }
    ~GameAnalyticsScene() override
    {
        // The backends and the runner work on the world, so they go first, while it is still
        // whole. Only then is it shut down, and the remaining members follow in reverse order of
        // declaration.
        inhouse.reset();
        firebase.reset();
        runner.reset();
        world->shutdown();
    }

    // The gameplay scene loaded as a replay or the next level loads it.
    void startLevel()
    {
        ASSERT_TRUE(testing_support::succeeded(world->loadScene(content::kMainGamePlayScene)));
        // The start events are sent from the scene's own frames, not by the test, and callers read
        // the received lists as soon as this returns.
        runner->step(2);
    }
    // Looked up by name at each call, because a scene load may replace the object; a reference
    // kept across startLevel() could dangle.
    GameManager& arbiter() { return *world->find("GameManager")->getComponent<GameManager>(); }
    CalculateD137& levelDays() { return *world->find("Analytics_SDK")->getComponent<CalculateD137>(); }
    // Taps the control's point on the screen instead of calling its handler, so the control has to
    // exist and be reachable by touch.
    void tap(const char* control)
    {
        engine::GameObject* object = world->find(control);
        ASSERT_NE(object, nullptr) << control;
        glm::vec2 point;
        ASSERT_TRUE(content::screenPointOf(*object, point)) << control;
        runner->tapAt(point);
    }
    static std::vector<std::string> withoutAdEvents(const std::vector<std::string>& events)
    {
        std::vector<std::string> out;
        for (const auto& event : events) {
            if (!event.starts_with("ad_"))
                out.push_back(event);
        }
        return out;
    }
    // The events that start with `name`, as the backend's SDK received them.
    static std::vector<std::string> named(const RecordingBackend& backend, const std::string& name)
    {
        std::vector<std::string> out;
        for (const auto& event : backend.received) {
            // A received line is the event name, a space and the parameters in parentheses. The
            // space in the comparison keeps longer names out: "ad_impression" does not pick up
            // "ad_impression_show_max (...)".
            if (event.starts_with(name + " "))
                out.push_back(event);
        }
        return out;
    }

    // Clock and log are declared before the world, so they exist when the constructor body builds
    // it, and they outlive it, which lets the log still take lines written during shutdown.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(installedAt());
    engine::CapturingLog log;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::shared_ptr<framework::AnalyticsModel> model;
    std::unique_ptr<RecordingBackend> inhouse;
    std::unique_ptr<RecordingBackend> firebase;
};

}

TEST_F(GameAnalyticsScene, EachStartSendsTheStartEventsTheInstallEventOnceAndTheAttemptsGrow)
{
    // The level goes into the store before the load, as the scene's start events already report
    // it.
    content::storePlayerAtLevel(world->store(), 3);
    startLevel();
    // Kept without parentheses so that an event can append parameters of its own after the shared
    // ones.
    const char* standard = R"("level_number": "3", "level_id": "Level_3", "is_online_session": "True")";
    // The scene's banner request sends its ad events too (see the ad case below).
    EXPECT_EQ(withoutAdEvents(inhouse->received), (std::vector<std::string> { "bi_install ()", "session_start ()",
                                     std::string("game_complete_load (") + standard + ")",
                                     std::string("game_start_level (") + standard + R"(, "attempts_count": "1", "sub_level_number": "3"))" }));
    EXPECT_EQ(withoutAdEvents(firebase->received).size(), 2u) << "only the events for all backends";
    EXPECT_TRUE(log.contains("BI Install event sent."));
    // This flag stays in the store and is what a later start finds, so the second startLevel()
    // below adds no further install event.
    EXPECT_EQ(world->store().getInt("bi_install_triggered"), 1);

    startLevel();
    EXPECT_TRUE(named(*inhouse, "bi_install").size() == 1u) << "the install event is sent once per install";
    EXPECT_EQ(named(*inhouse, "game_start_level").back(),
        std::string("game_start_level (") + standard + R"(, "attempts_count": "2", "sub_level_number": "3"))");
    EXPECT_EQ(world->store().getInt("SameLevelPlaying_times"), 2);
}

TEST_F(GameAnalyticsScene, AMissingLevelNumbersTheStandardParametersOneButTheSubLevelZero)
{
    startLevel(); // no "MyLevel" stored: the scene plays its first layout
    // Deleted after the scene has started, so the key is certainly absent when start() reads it.
    // Calling start() by hand counts as one more try, hence "2" in the expected attempts.
    world->store().deleteKey("MyLevel");
    world->find("Analytics_SDK")->getComponent<SendAnalytics>()->start();
    EXPECT_EQ(named(*inhouse, "game_start_level").back(),
        R"(game_start_level ("level_number": "1", "level_id": "Level_1", "is_online_session": "True", "attempts_count": "2", "sub_level_number": "0"))");
}

TEST_F(GameAnalyticsScene, LossesCarryEachTrysAttemptsTheWinItsOwnAndTheNextLevelStartsAtOne)
{
    content::storePlayerAtLevel(world->store(), 2);
    // No win comes between the rounds, so each load of level 2 raises the stored attempts by one:
    // the three losses report 1, 2 and 3.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        startLevel();
        runner->stepSeconds(1.2);
        arbiter().CallLoose();
        runner->step();
    }
    const auto failed = named(*firebase, "game_failed_level");
    ASSERT_EQ(failed.size(), 3u);
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_NE(failed[static_cast<std::size_t>(attempt - 1)].find("\"attempts_count\": \"" + std::to_string(attempt) + "\", \"sub_level_number\": \"2\""), std::string::npos)
            << failed[static_cast<std::size_t>(attempt - 1)];

    // The fourth start of the same level, so the win reports "4": three lost tries and the winning
    // one.
    startLevel();
    runner->stepSeconds(1.2);
    arbiter().CallWin();
    runner->stepSeconds(1.5);
    tap("NextLevelButton");
    // The stored level moving from 2 to 3 shows that the tap took effect. The few frames after it
    // let the next level send its start event, which is checked below with attempts back at "1".
    ASSERT_TRUE(runner->stepUntil([&] { return world->store().getInt("MyLevel") == 3; }, 10));
    runner->step(3);
    const auto completed = named(*firebase, "game_complete_level");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_NE(completed[0].find(R"("coins_earned": "10", "attempts_count": "4")"), std::string::npos) << completed[0];
    EXPECT_NE(named(*firebase, "game_start_level").back().find(R"("attempts_count": "1", "sub_level_number": "3")"), std::string::npos);
    // The completed level also counts towards the install-day events (to the Default backends only).
    EXPECT_EQ(named(*inhouse, "level_completed_N_d1"), std::vector<std::string> { R"(level_completed_N_d1 ("level_count": "1"))" });
    EXPECT_TRUE(named(*firebase, "level_completed_N_d1").empty());
}

TEST_F(GameAnalyticsScene, InstallDayEventsFollowTheHoursSinceTheInstall)
{
    startLevel();
    EXPECT_EQ(world->store().getText("install_time"), engine::toDateText(installedAt()));
    struct Case {
        double hoursLater;
        const char* event; // empty: none
    };
    // The upper bounds are inclusive. Exactly 24 hours is still d1 and one second more (1/3600 of
    // an hour) is d3; exactly 168 hours is still d7 and one second more sends nothing.
    const Case cases[] = {
        { 0, "level_completed_N_d1" },
        { 24, "level_completed_N_d1" },
        { 24 + 1.0 / 3600, "level_completed_N_d3" },
        { 72, "level_completed_N_d3" },
        { 168, "level_completed_N_d7" },
        { 168 + 1.0 / 3600, "" },
    };
    // The count grows with each completed level, even when no event goes out, so the last case
    // still logs 6.
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursLater);
        // Set from the install time each time, not added to the previous case, so the hours do not
        // pile up.
        clock->set(installedAt().addHours(c.hoursLater));
        // Cleared so that the comparison below sees only what this one call sends.
        inhouse->received.clear();
        levelDays().OnLevelCompleted();
        ++count;
        EXPECT_TRUE(log.contains("Level completed. Current level count: " + std::to_string(count)));
        if (*c.event) {
            // Put together, the first case expects level_completed_N_d1 ("level_count": "1").
            EXPECT_EQ(inhouse->received, std::vector<std::string> { std::string(c.event) + R"( ("level_count": ")" + std::to_string(count) + "\")" });
            EXPECT_TRUE(log.contains("Sending analytics event: " + std::string(c.event) + " with parameters: { level_count: " + std::to_string(count) + " }"));
        } else {
            EXPECT_TRUE(inhouse->received.empty());
            EXPECT_TRUE(log.contains("Hours since install exceed D7. No event sent."));
        }
    }
    // The log is not cleared between the cases, so these lines may come from any of them.
    EXPECT_TRUE(log.contains("IsWithinD3 check: True"));
    EXPECT_TRUE(log.contains("IsWithinD7 check: False"));
}

TEST_F(GameAnalyticsScene, AMissingOrUnreadableInstallTimeIsAnErrorAndCountsAsTheFirstDay)
{
    startLevel();
    EXPECT_TRUE(log.contains("Installation time recorded: " + engine::toDateText(installedAt())));
    // The first round removes the key and the second stores text that is not a date. Both report
    // an error and are then treated as 0 hours since the install, which gives the d1 event.
    for (const char* stored : { "", "yesterday" }) {
        SCOPED_TRACE(stored);
        if (*stored)
            world->store().setText("install_time", stored);
        else
            world->store().deleteKey("install_time");
        inhouse->received.clear();
        levelDays().OnLevelCompleted();
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, *stored ? "Failed to parse installation time: yesterday" : "Installation time is not set or is invalid."));
        if (*stored) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "CalculateD137: stored \"install_time\" cannot be read: \"yesterday\" "
                                                                "is not date text (yyyy-MM-dd HH:mm:ss); hours since install are 0"));
        }
        ASSERT_EQ(inhouse->received.size(), 1u);
        EXPECT_TRUE(inhouse->received[0].starts_with("level_completed_N_d1"));
    }
    // The second round left "yesterday" in the store. A new start keeps any stored value, readable
    // or not, and does not record the install time again.
    startLevel();
    EXPECT_TRUE(log.contains("Installation time already recorded: yesterday"));
}

TEST_F(GameAnalyticsScene, AdRequestsAndShowsSendTheAdEventsWithTheirPlacements)
{
    content::storePlayerAtLevel(world->store(), 6);
    startLevel();
    auto* ads = world->find("AdsSystem")->getComponent<AdsSystem>();
    // The scene start has already requested a banner and sent its ad events, so both lists are
    // emptied to count just the three requests below.
    inhouse->received.clear();
    firebase->received.clear();
    ads->OnApplovinShowBannerBtn();
    ads->OnApplovinShowRewardVideoBtn();
    // Switched on by hand before the interstitial request, so that its events do not depend on how
    // the scene left the gate.
    world->find("IntersitialAdController")->getComponent<IntersitialAdController>()->adsEnabled = true;
    ads->OnApplovinShowInterstitialBtn(true);
    EXPECT_EQ(named(*inhouse, "ad_impression_show_max").size(), 3u);
    EXPECT_EQ(named(*firebase, "ad_impression").size(), 3u) << "ad_impression goes to all, ad_impression_show_max only in-house";
    EXPECT_EQ(named(*firebase, "ad_interstitial_show"), std::vector<std::string> { R"(ad_interstitial_show ("placement": "LevelCompletion"))" });
}
