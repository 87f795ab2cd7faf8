// User-acquisition events on the real store across restarts: the install event once per install, time spent
// between pause and resume, rewarded-video and level milestones each sent once, the seven-day milestone only
// within the first week; each through the World's hub to the backends of its mask.
#include "RecordingBackend.h"

#include "support/ScratchDirectory.h"

#include "framework/analytics/AdsAnalytics.h"
#include "framework/analytics/AdsInstaller.h"
#include "framework/analytics/AnalyticsModel.h"
#include "framework/analytics/UAEventsController.h"
#include "framework/composition/Container.h"
#include "framework/composition/CoreInstaller.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"
#include "engine/World.h"

#include "rx/MainLoop.h"

#include <gtest/gtest.h>

using namespace framework;
using analytics_fixture::RecordingBackend;

namespace {

// The parts form a real calendar date, so the result can be dereferenced unchecked. The clock in
// the fixture runs two hours ahead of UTC, which makes the install moment 10:00 local time.
engine::DateTime installDay()
{
    return *engine::DateTime::fromParts({ 2026, 12, 20, 8, 0, 0 }, engine::DateTimeKind::Utc);
}

// One run of the application: a World on the saves file, the analytics composition, a backend for the
// in-house bit (every mask the controller uses holds it) and one for Firebase (only All), the controller
// started as its waiter starts it.
struct AppRun {
    // Shared with the World and the container, and still held here after both are gone, so the
    // destructor can write it out last.
    std::shared_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<Container> container;
    std::unique_ptr<RecordingBackend> inhouse;
    std::unique_ptr<RecordingBackend> firebase;
    std::shared_ptr<UAEventsController> controller;

    // The order matters. The World needs the store and clock, the container needs the bindings
    // before it starts, and the backends need the hub and model resolved from the started
    // container. The controller is initialised last, because that is when the install event goes
    // out and the backends must already be listening.
    AppRun(const std::filesystem::path& saves, std::shared_ptr<engine::ManualClock> clock, UAEventsConfig config = {})
        : store(std::make_shared<engine::KeyValueStore>(saves))
    {
        engine::WorldSettings settings;
        settings.store = store;
        settings.clock = clock;
        world = std::make_unique<engine::World>(std::move(settings));
        container = std::make_unique<Container>(world.get());
        // The World stays owned by this struct and the container gets a borrowed handle, so the
        // container has to be torn down before the World.
        container->bind<engine::World>().fromInstance(borrowed(*world));
        container->bind<engine::KeyValueStore>().fromInstance(store);
        container->bind<rx::MainLoop>().fromInstance(borrowed(rx::MainLoop::of(*world)));
        // Bound under an id because the type is a plain string. The value comes back as
        // "appsflyer_device_id" in the install event.
        container->bind<std::string>().withId("appsflyer_id").fromInstance(std::make_shared<std::string>("1111111111111-2222222222222222222"));
        CoreInstaller {}.installBindings(*container);
        AdsInstaller({}, std::move(config)).installBindings(*container);
        auto started = container->start();
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error());
        auto hub = container->resolve<AdsAnalytics>();
        auto model = container->resolve<AnalyticsModel>();
        inhouse = std::make_unique<RecordingBackend>(hub, model, AnalyticsType::Inhouse);
        firebase = std::make_unique<RecordingBackend>(hub, model, AnalyticsType::Firebase);
        // Both backends are created and enabled before the controller starts; one enabled after
        // init() would miss what init() sends.
        for (RecordingBackend* backend : { inhouse.get(), firebase.get() }) {
            backend->created();
            backend->enable();
        }
        controller = container->resolve<UAEventsController>();
        controller->init();
    }
    // Ends the run as an application exit would. Whatever refers to the World or the container
    // goes first, then the container, then the World. The store is written out after that, so the
    // file holds the final state when the next AppRun opens it. Members would be destroyed in a
    // workable order by themselves, but the write has to come after them and its result is
    // checked.
    ~AppRun()
    {
        inhouse.reset();
        firebase.reset();
        controller.reset();
        container.reset();
        world.reset();
        EXPECT_TRUE(store->writeOut().ok());
    }
    // Goes through the World's main loop rather than calling the controller, so the controller's
    // subscription to pause changes is tested too.
    void pause(bool paused) { rx::MainLoop::of(*world).pauseChanged(paused); }
};

struct UAEventsTest : ::testing::Test {
    testsupport::ScratchDirectory dir;
    std::filesystem::path saves = dir / "prefs.sqlite";
    // Shared by successive runs in a test, so time carries on across a restart instead of
    // beginning again. GoogleTest builds a new fixture per test, which gives every test its own
    // clock and directory.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(installDay(), engine::TimeSpan::fromHours(2));
};

}

TEST_F(UAEventsTest, TheInstallEventIsSentOnTheFirstSessionOnlyWithTheStoredIds)
{
    {
        // The token is stored before the application's first run through a separate store, whose
        // scope ends before AppRun opens the same file.
        engine::KeyValueStore ids(saves);
        ids.setText("firebase_device_token", "token-1");
        ASSERT_TRUE(ids.writeOut().ok());
    }
    {
        // Capturing starts before the run is built, since the install event is sent and logged
        // inside AppRun's constructor.
        engine::CapturingLog log;
        AppRun first(saves, clock);
        EXPECT_TRUE(first.controller->isFirstSession());
        EXPECT_EQ(first.inhouse->received, std::vector<std::string> { R"(bi_install ("appsflyer_device_id": "1111111111111-2222222222222222222", "firebase_device_token": "token-1", "firebase_app_instance_id": ""))" });
        // The backend has the push token whole; the log line says only that there was one.
        EXPECT_TRUE(log.contains(R"line([event_inhouse] bi_install ("appsflyer_device_id": "1111111111111-2222222222222222222", "firebase_device_token": "... (7 characters, masked)", "firebase_app_instance_id": ""))line"));
        // Checks the whole log, not just the event's line, for the unmasked token.
        for (const engine::LogLine& line : log.lines())
            EXPECT_EQ(line.text.find("token-1"), std::string::npos) << line.text;
        EXPECT_TRUE(first.firebase->received.empty()) << "Default leaves Firebase out";
    }
    // The first run has left its scope and written its saves by now. The second starts at 08:00 +
    // 5 h = 13:00 UTC, which is 15:00 on the local clock.
    clock->advance(engine::TimeSpan::fromHours(5));
    AppRun second(saves, clock);
    EXPECT_FALSE(second.controller->isFirstSession());
    EXPECT_TRUE(second.inhouse->received.empty());
    const AnalyticsData& data = second.container->resolve<AnalyticsModel>()->data();
    // The second run continues the count read from the file; a lost record would give 1 here and
    // send the install event again.
    EXPECT_EQ(data.m_sessionsCount, 2);
    EXPECT_EQ(data.m_sessionStartTime, "2026-12-20 15:00:00") << "local time, two hours ahead";
}

TEST_F(UAEventsTest, APauseSendsTheSecondsSinceTheLastStartOrResume)
{
    AppRun run(saves, clock);
    // Drops the install event of this fresh start, so the list below holds just what the pauses
    // send.
    run.inhouse->received.clear();
    clock->advance(engine::TimeSpan::fromSeconds(90));
    run.pause(true);
    // These 600 seconds pass while paused and must not be counted. The resume restarts the
    // measurement, so the second pause reports 30, not 630 or 720.
    clock->advance(engine::TimeSpan::fromSeconds(600));
    run.pause(false);
    clock->advance(engine::TimeSpan::fromSeconds(30));
    run.pause(true);
    EXPECT_EQ(run.inhouse->received, (std::vector<std::string> { R"(game_time_spent ("seconds_count": "90"))", R"(game_time_spent ("seconds_count": "30"))" }));
}

TEST_F(UAEventsTest, RewardedVideoMilestonesAreSentOnceAcrossRestarts)
{
    {
        AppRun first(saves, clock);
        // Stops one short of the first milestone, so the fifth video falls in the next run and
        // reaches it only if the count of 4 was saved.
        for (int video = 0; video < 4; ++video)
            first.controller->onRewardedVideoAdRewarded();
        EXPECT_TRUE(first.firebase->received.empty());
    }
    AppRun second(saves, clock);
    std::vector<std::string> sent;
    // The loop variable is the total over both runs: 4 already stored plus 8 here makes 12.
    // Clearing the list before each video ties an event to the video that caused it.
    for (int video = 5; video <= 12; ++video) {
        second.firebase->received.clear();
        second.controller->onRewardedVideoAdRewarded();
        for (const auto& event : second.firebase->received)
            sent.push_back(std::to_string(video) + ": " + event);
    }
    EXPECT_EQ(sent, (std::vector<std::string> { "5: ad_impression_rewarded_5 ()", "10: ad_impression_rewarded_10 ()" }));
    EXPECT_EQ(second.container->resolve<AnalyticsModel>()->data().m_rewardVideoWatchCount, 12);
}

TEST_F(UAEventsTest, LevelMilestonesAreSentOnceAndTheWeekOnesOnlyInTheFirstWeek)
{
    struct Case {
        const char* name;
        // May be fractional: 6.9 days is still inside the seven-day window, 8 is past it.
        double daysAfterInstall;
        std::vector<std::int32_t> levels; // levelFinished calls, in order, each in a run of its own
        // Firebase events from all the case's runs joined in order, so a milestone repeated after
        // a restart would show up as an extra entry.
        std::vector<std::string> sent;
    };
    // A level also sends the lower milestones not sent yet: finishing 14 first gives both 10 and
    // 14, and 15 then adds nothing. At 6.9 days level 20 brings its d7 event as well, while at 8
    // days neither 20 nor 30 does.
    const Case cases[] = {
        { "fresh install at 14", 0, { 14 }, { "level_10_finished ()", "level_14_finished ()" } },
        { "then 15 sends nothing", 0, { 14, 15 }, { "level_10_finished ()", "level_14_finished ()" } },
        { "20 within the week", 6.9, { 20 }, { "level_10_finished ()", "level_14_finished ()", "level_20_finished ()", "level_completed_20_d7 ()" } },
        { "20 after eight days is marked unsent", 8, { 20, 30 }, { "level_10_finished ()", "level_14_finished ()", "level_20_finished ()", "level_30_finished ()" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the saves file the next run counts as a new install. The previous case's last
        // run has already been destroyed, so it cannot write the file back.
        std::filesystem::remove(saves);
        clock->set(installDay());
        std::vector<std::string> sent;
        for (std::int32_t level : c.levels) {
            AppRun run(saves, clock);
            // Moved after the run has started, so the case's first run records its first launch on
            // the install day. A second run starts at the later time and relies on the stored
            // first launch.
            clock->set(installDay().addDays(c.daysAfterInstall));
            run.firebase->received.clear();
            run.controller->levelFinished(level);
            sent.insert(sent.end(), run.firebase->received.begin(), run.firebase->received.end());
        }
        EXPECT_EQ(sent, c.sent);
    }
}

// A record whose dates cannot be read (written by hand, or by a broken build) says which field and why; the week
// milestones still go, as if the first launch were now, and the reason is given once per bad value, not per level.
TEST_F(UAEventsTest, UnreadableRecordDatesAreReportedWithTheirFieldAndReason)
{
    engine::CapturingLog log;
    AppRun run(saves, clock);
    // Edits the live record after startup, so init() worked with good dates and the bad ones are
    // met by the calls below. The reference is used again further down while the run is alive.
    AnalyticsData& data = run.container->resolve<AnalyticsModel>()->mutableData();
    // Has the right form but names a day February lacks, whereas "soon" and "later" fail on the
    // form itself; the two kinds get different reasons in the log.
    data.m_firstLaunch = "2026-02-30 08:00:00";
    data.m_gameStartTime = "soon";
    run.firebase->received.clear();
    run.inhouse->received.clear();
    // Two levels read the same bad date, yet the message must appear once. Both d7 events are
    // still expected.
    for (std::int32_t level : { 20, 30 })
        run.controller->levelFinished(level);
    const std::string firstLaunch = "The analytics record's \"m_firstLaunch\" cannot be read: \"2026-02-30 08:00:00\" is not a date: "
                                    "day 30 (2026-02 has 28 days); level milestones count as within the first seven days";
    EXPECT_EQ(log.count(firstLaunch), 1u);
    EXPECT_EQ(run.firebase->received, (std::vector<std::string> { "level_10_finished ()", "level_14_finished ()", "level_20_finished ()",
                                         "level_completed_20_d7 ()", "level_30_finished ()", "level_completed_30_d7 ()" }));
    // A different bad value is reported anew, even though the field has been reported before.
    data.m_firstLaunch = "later";
    run.controller->levelFinished(60);
    EXPECT_EQ(log.count("The analytics record's \"m_firstLaunch\" cannot be read: \"later\" is not date text (yyyy-MM-dd HH:mm:ss); "
                        "level milestones count as within the first seven days"),
        1u);
    // The time spent is measured from m_gameStartTime. With "soon" there is nothing to subtract
    // from, so a warning replaces the event.
    run.pause(true);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "game_time_spent not sent: the analytics record's \"m_gameStartTime\" cannot be read: \"soon\" is not date text (yyyy-MM-dd HH:mm:ss)"));
    for (const std::string& event : run.inhouse->received)
        EXPECT_FALSE(event.starts_with("game_time_spent")) << event;
}
