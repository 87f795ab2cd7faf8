// Routines: frame waits, timed waits in game time, nesting, and when they stop.
#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Coroutine bodies on a component log the frame number they run in, and the tests compare that
// trace after stepping the world by hand. The runner adds 0.1 s of game time per frame, so a wait
// in seconds translates directly into a frame number. startRoutine runs a body up to its first
// wait; later frames resume it, and the world's routine count shows what is still alive.
struct Runner : Component {
    std::vector<std::string> trace;
    Routine frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Logging comes before the wait, so frames(2) writes in frames 0 and 1 and resumes in
            // frame 2 only to leave the loop and write "done 2".
            trace.push_back("frame " + std::to_string(time().frameCount()));
            co_await WaitFrame {};
        }
        trace.push_back("done " + std::to_string(time().frameCount()));
    }
    Routine timed(double seconds)
    {
        trace.push_back("begin " + std::to_string(time().frameCount()));
        co_await WaitSeconds(seconds);
        trace.push_back("end " + std::to_string(time().frameCount()));
    }
    Routine nested()
    {
        co_await timed(0.2);
        trace.push_back("after nested " + std::to_string(time().frameCount()));
    }
    Routine physics()
    {
        co_await WaitFixedStep {};
        trace.push_back(time().inFixedStep() ? "in step" : "outside step");
    }
};

struct RoutineTest : ::testing::Test {
    // The world comes first because the runner and the component below are built from it.
    World world;
    HeadlessRunner runner { world, 0.1f };
    Runner& r { world.createObject("R").addComponent<Runner>() };
};

TEST_F(RoutineTest, RunsUntilTheFirstWaitAtOnceThenOncePerFrame)
{
    r.startRoutine(r.frames(2));
    EXPECT_EQ(r.trace, (std::vector<std::string> { "frame 0" }));
    runner.step(3);
    EXPECT_EQ(r.trace, (std::vector<std::string> { "frame 0", "frame 1", "done 2" }));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, TimedWaitFollowsGameTimeIncludingTheTimeScale)
{
    runner.step(1);
    r.startRoutine(r.timed(0.3)); // started at t = 0.1
    runner.step(2);
    EXPECT_EQ(r.trace.size(), 1u);
    // A wait on unscaled time would already end in frame 4, so the slower scale tells the two
    // clocks apart.
    world.time().setTimeScale(0.5f); // frames now add 0.05 s
    runner.step(3); // t = 0.35, 0.40 -> done at frame 5 (t >= 0.4)
    EXPECT_EQ(r.trace, (std::vector<std::string> { "begin 1", "end 5" }));
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsAFrame)
{
    r.startRoutine(r.timed(0));
    EXPECT_EQ(r.trace.size(), 1u);
    runner.step(1);
    EXPECT_EQ(r.trace.back(), "end 1");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst)
{
    r.startRoutine(r.nested());
    runner.step(3);
    // The inner 0.2 s wait ends in frame 2, and the outer body goes on in that same frame without
    // spending another one.
    EXPECT_EQ(r.trace, (std::vector<std::string> { "begin 0", "end 2", "after nested 2" }));
}

TEST_F(RoutineTest, FixedStepWaitResumesInsideThePhysicsStep)
{
    r.startRoutine(r.physics());
    runner.step(1);
    EXPECT_EQ(r.trace, (std::vector<std::string> { "in step" }));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot)
{
    r.startRoutine(r.frames(10));
    r.setEnabled(false);
    runner.step(2);
    EXPECT_EQ(r.trace.size(), 3u) << "a disabled component's routines keep running";
    r.gameObject().setActive(false);
    // The routine is gone right after deactivation, before another frame runs.
    EXPECT_EQ(world.routines().count(), 0u);
    r.gameObject().setActive(true);
    runner.step(2);
    EXPECT_EQ(r.trace.size(), 3u) << "reactivation does not bring a stopped routine back";
}

TEST_F(RoutineTest, StopByHandleLeavesTheOthers)
{
    RoutineHandle first = r.startRoutine(r.frames(10));
    // At t = 0.1 the 0.15 s wait is not over yet; at t = 0.2 it is, hence "end 2".
    r.startRoutine(r.timed(0.15));
    r.stopRoutine(first);
    EXPECT_FALSE(world.routines().isRunning(first));
    runner.step(3);
    EXPECT_EQ(r.trace, (std::vector<std::string> { "frame 0", "begin 0", "end 2" }));
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines)
{
    r.startRoutine(r.frames(10));
    world.destroy(r.gameObject());
    runner.step(1);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused)
{
    r.gameObject().setActive(false);
    // The coroutine is created before startRoutine can refuse it, so the empty trace also shows
    // that calling frames() alone runs none of its body.
    EXPECT_FALSE(r.startRoutine(r.frames(1)));
    EXPECT_TRUE(r.trace.empty());
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait)
{
    struct SelfStopper : Component {
        int after { 0 };
        Routine body()
        {
            // The body is still executing here, so its coroutine frame must outlive this call.
            gameObject().setActive(false);
            ++after; // runs: the routine is only torn down at its next wait
            co_await WaitFrame {};
            ++after;
        }
    };
    auto& s = world.createObject("S").addComponent<SelfStopper>();
    s.startRoutine(s.body());
    runner.step(2);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

}
