// The main loop's timers, intervals, per-frame observers and pause stream, stepped frame by frame.
#include "rx/MainLoop.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rx;

namespace {

// Advances a headless world by 0.1 s a frame and compares what the loop's callbacks recorded with
// exact frame numbers and counts. The fixture takes its loop from the world that the runner steps,
// so both share one clock. Subscriptions are kept in named handles, because a subscription ends
// with its handle.
constexpr float kFrame = 0.1f;

// Members are built in declaration order: runner and loop both need the world to exist first, and
// it is destroyed after them.
struct MainLoopTest : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner { world, kFrame };
    MainLoop& loop { MainLoop::of(world) };
};

}

TEST_F(MainLoopTest, OneLoopPerWorldKeptAcrossSceneLoads)
{
    world.scenes().registerScene("Other", [](engine::World& w) { w.createObject("Thing"); });
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("Other")));
    runner.step(2);
    EXPECT_EQ(&MainLoop::of(world), &loop);
    engine::World second;
    EXPECT_NE(&MainLoop::of(second), &loop);
}

TEST_F(MainLoopTest, TimerFiresOnceItsClockReachesTheDelayAndNeverInItsOwnFrame)
{
    runner.step(1); // t = 0.1
    std::vector<std::uint64_t> fired;
    // Set at t = 0.1, this is due at 0.35, so it passes frames 2 and 3 (0.2, 0.3) and fires in
    // frame 4. The zero delay fires in frame 2 and records 100 + 2, which also proves the order of
    // the two.
    Subscription later = loop.timer(0.25, [&] { fired.push_back(world.time().frameCount()); });
    Subscription now = loop.timer(0, [&] { fired.push_back(100 + world.time().frameCount()); });
    runner.step(5);
    EXPECT_EQ(fired, (std::vector<std::uint64_t> { 102, 4 }));
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(MainLoopTest, GameTimeStopsWithTheTimeScaleRealTimeDoesNot)
{
    int game = 0, real = 0;
    Subscription a = loop.timer(0.3, [&] { ++game; }, TimeKind::Game);
    Subscription b = loop.timer(0.3, [&] { ++real; }, TimeKind::Real);
    // Five frames at scale 0 add 0.5 s of real time and no game time, so only the real timer
    // passes 0.3.
    world.time().setTimeScale(0);
    runner.step(5);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    world.time().setTimeScale(1);
    runner.step(5);
    EXPECT_EQ(game, 1);
}

TEST_F(MainLoopTest, IntervalCountsItsFiringsAndStopsWhenDisposedFromInside)
{
    std::vector<std::uint64_t> counts;
    Subscription interval;
    // The handle is declared beforehand so the callback can capture and dispose it. Twenty frames
    // are 2 s, room for far more than three firings, so the stop comes from the disposal.
    interval = loop.interval(0.2, [&](std::uint64_t n) {
        counts.push_back(n);
        if (n == 3)
            interval.dispose();
    });
    runner.step(20);
    EXPECT_EQ(counts, (std::vector<std::uint64_t> { 1, 2, 3 }));
}

TEST_F(MainLoopTest, CancelledTimersNeverFireEvenFromAnEarlierTimerOfTheSameFrame)
{
    int fired = 0;
    Subscription second;
    // Both timers fall due in the same frame, so the second is cancelled when it is already due
    // but has not yet run.
    Subscription first = loop.timer(0.1, [&] { second.dispose(); });
    second = loop.timer(0.1, [&] { ++fired; });
    Subscription third = loop.timer(0.1, [&] { ++fired; });
    third.dispose();
    runner.step(3);
    EXPECT_EQ(fired, 0);
}

TEST_F(MainLoopTest, EveryFrameFromTheNextFrameAndThePauseStream)
{
    std::vector<std::uint64_t> frames;
    std::vector<bool> pauses;
    Subscription f = loop.everyFrame([&](const std::uint64_t& n) { frames.push_back(n); });
    Subscription p = loop.applicationPause([&](const bool& paused) { pauses.push_back(paused); });
    runner.step(3);
    world.setApplicationPaused(true);
    world.setApplicationPaused(false);
    f.dispose();
    runner.step(2);
    // The two frames stepped after the disposal would have added 4 and 5.
    EXPECT_EQ(frames, (std::vector<std::uint64_t> { 1, 2, 3 }));
    EXPECT_EQ(pauses, (std::vector<bool> { true, false }));
}

TEST_F(MainLoopTest, HandlesOutliveTheirWorld)
{
    Subscription survivor;
    {
        engine::World other;
        // The delay of 1 s never elapses, so the timer is still pending when its world goes away.
        survivor = MainLoop::of(other).timer(1, [] {});
        other.shutdown();
    }
    survivor.dispose();
    EXPECT_FALSE(survivor.active());
}

namespace {

// Subscribes from its first frame, before the loop's tick of that frame may have run.
struct EarlySubscriber : engine::Component {
    void start() override
    {
        subscription = MainLoop::of(world()).everyFrame([this](const std::uint64_t& n) { heard.push_back(n); });
        subscribedIn = time().frameCount();
    }
    // Held as a member so that the subscription lasts beyond start().
    Subscription subscription;
    std::vector<std::uint64_t> heard;
    std::uint64_t subscribedIn { 0 };
};

}

TEST_F(MainLoopTest, AnObserverSubscribedDuringAFrameFirstHearsTheNextOne)
{
    runner.step(2);
    auto& early = world.createObject("Early").addComponent<EarlySubscriber>();
    // Created after frame 2, the component starts in frame 3 and subscribes there. These steps run
    // frames 3, 4 and 5, and frame 3 must not be heard.
    runner.step(3);
    ASSERT_EQ(early.subscribedIn, 3u);
    EXPECT_EQ(early.heard, (std::vector<std::uint64_t> { 4, 5 }));
}
