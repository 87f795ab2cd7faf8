// Scheduled calls by operation name: delays in game time, zero delay, cancelling, and their lifetime.
#include "support/Succeeded.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Components publish operations under names, and the tests schedule, repeat, cancel or call them
// by those names while stepping a world frame by frame. A call fires in the first frame whose game
// time has reached its due time, so frame numbers follow from the delays. The scheduler's count
// shows whether entries remain after their owner is gone or a name was refused.
constexpr float kFrame = 0.1f;

struct Caller : Component {
    Caller()
    {
        // The lambdas capture this, so they are valid only while the component lives, and pending
        // calls must not outlast it.
        expose("Ping", [this] { pings.push_back(time().frameCount()); });
        expose("Pong", [this] { ++pongs; });
    }
    std::vector<std::uint64_t> pings;
    int pongs { 0 };
};

struct SchedulerTest : ::testing::Test {
    World world;
    HeadlessRunner runner { world, kFrame };
    Caller& caller { world.createObject("Caller").addComponent<Caller>() };
};

TEST_F(SchedulerTest, RunsOnceGameTimeReachesTheDelay)
{
    runner.step(1); // frame 1, t = 0.1
    caller.invoke("Ping", 0.25f); // due at 0.35: frame 4 (t = 0.4)
    runner.step(5);
    EXPECT_EQ(caller.pings, (std::vector<std::uint64_t> { 4 }));
}

TEST_F(SchedulerTest, ZeroDelayRunsInTheNextFrame)
{
    runner.step(1);
    caller.invoke("Ping", 0);
    // A zero delay does not run the operation inside invoke() itself.
    EXPECT_TRUE(caller.pings.empty());
    runner.step(1);
    EXPECT_EQ(caller.pings, (std::vector<std::uint64_t> { 2 }));
}

TEST_F(SchedulerTest, CancelByNameLeavesTheOthers)
{
    caller.invoke("Ping", 0.2f);
    caller.invoke("Pong", 0.2f);
    EXPECT_TRUE(caller.isInvoking("Ping"));
    caller.cancelInvoke("Ping");
    EXPECT_FALSE(caller.isInvoking("Ping"));
    runner.step(5);
    EXPECT_TRUE(caller.pings.empty());
    EXPECT_EQ(caller.pongs, 1);
}

TEST_F(SchedulerTest, CancelAllStopsRepeatsToo)
{
    caller.invokeRepeating("Pong", 0.1f, 0.2f);
    caller.invoke("Ping", 0.5f);
    runner.step(2); // fires at t = 0.1; the next is due at 0.3
    EXPECT_EQ(caller.pongs, 1);
    caller.cancelInvoke();
    // Ten more frames cover several further repeats as well as the 0.5 s Ping, so anything still
    // queued would show.
    runner.step(10);
    EXPECT_EQ(caller.pongs, 1);
    EXPECT_TRUE(caller.pings.empty());
}

TEST_F(SchedulerTest, RepeatsAtItsRate)
{
    caller.invokeRepeating("Pong", 0.0f, 0.3f);
    // The call due at 0 runs in the first frame, at t = 0.1; the fifth, due at 1.2, lies beyond
    // the last frame.
    runner.step(10); // t = 0.1 .. 1.0: due at 0, 0.3, 0.6, 0.9
    EXPECT_EQ(caller.pongs, 4);
}

TEST_F(SchedulerTest, RunsWhileDisabledAndDiesWithTheComponent)
{
    caller.invoke("Pong", 0.1f);
    caller.setEnabled(false);
    runner.step(3);
    EXPECT_EQ(caller.pongs, 1) << "a disabled component still gets its scheduled calls";

    caller.invoke("Pong", 0.1f);
    // This destroys the component and not its object. The reference must not be used afterwards,
    // so only the scheduler is asked.
    world.destroy(caller);
    runner.step(3);
    EXPECT_EQ(world.scheduler().count(), 0u);
}

TEST_F(SchedulerTest, UnknownOperationIsAnErrorAndSchedulesNothing)
{
    // The log has to exist before the call, since it counts the error reported during it.
    CapturingLog log;
    caller.invoke("Missing", 0.1f);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(world.scheduler().count(), 0u);
}

TEST_F(SchedulerTest, CallingAnOperationByNameRunsItOrNamesTheMissingOne)
{
    ASSERT_TRUE(testing_support::succeeded(caller.callOperation("Pong")));
    EXPECT_EQ(caller.pongs, 1);
    auto missing = caller.callOperation("Missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("on \"Caller\" has no operation named \"Missing\""), std::string::npos) << missing.error();
    EXPECT_EQ(caller.pongs, 1);
}

TEST_F(SchedulerTest, ACallMayCancelAnotherThatIsDueInTheSameFrame)
{
    struct Canceller : Component {
        Canceller()
        {
            expose("First", [this] {
                ++first;
                // Second is withdrawn while the calls of this frame are being run, so being due is
                // not enough: it must still be scheduled when its turn comes.
                cancelInvoke("Second");
            });
            expose("Second", [this] { ++second; });
        }
        int first { 0 }, second { 0 };
    };
    auto& c = world.createObject("X").addComponent<Canceller>();
    // Both calls share one due time, and the test relies on the one scheduled first running first.
    c.invoke("First", 0.1f);
    c.invoke("Second", 0.1f);
    runner.step(3);
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.second, 0);
}

}
