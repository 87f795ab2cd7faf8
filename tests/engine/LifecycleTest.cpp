// The order of callbacks over objects that come and go mid-frame, checked against expected journals.
#include "support/CaseName.h"
#include "support/Recorder.h"

#include "engine/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// One physics step per frame: a 0.02 s frame.
constexpr float kFrame = 0.02f;

// One row of the table. The expected journal runs from the first call made while setUp builds the
// scene to the end of the last frame, because nothing clears the journal in between.
struct LifecycleCase {
    const char* name;
    // Builds the scene, may script actions; runs before the first frame.
    std::function<void(World&, Journal&)> setUp;
    // Zero is allowed: the row then checks just the calls made by building the scene.
    int frames;
    Journal expected;
};

// Returns the new component so that a caller can chain onceIn() on it or keep a reference to it.
// Outside a build, awake and onEnable have already run when this returns, as the rows that call it
// from inside a callback show. A null parent makes a root object.
Recorder& addRecorder(World& world, Journal& journal, const char* name, Transform* parent = nullptr)
{
    return world.createObject(name, parent).addComponent<Recorder>(journal);
}

const LifecycleCase kCases[] = {
    { "plain frame order",
        [](World& w, Journal& j) { w.build([&] { addRecorder(w, j, "A"); }); }, 2,
        { { "A", "awake" }, { "A", "onEnable" },
            { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" }, { "A", "lateUpdate" },
            { "A", "fixedUpdate" }, { "A", "update" }, { "A", "lateUpdate" } } },
    { "awake of a whole build waits until every object exists",
        [](World& w, Journal& j) {
            // Calls go object by object once the build ends: A gets both awake and onEnable before
            // B gets its awake.
            w.build([&] {
                addRecorder(w, j, "A");
                addRecorder(w, j, "B");
            });
        },
        0, { { "A", "awake" }, { "A", "onEnable" }, { "B", "awake" }, { "B", "onEnable" } } },
    { "created during update starts in the next frame",
        [](World& w, Journal& j) {
            // B is awakened in the middle of A's update, so its awake and onEnable stand before
            // A's lateUpdate. It has not started yet and therefore gets no lateUpdate in this
            // frame; its start opens the second frame, ahead of that frame's fixedUpdate calls.
            addRecorder(w, j, "A").onceIn("update", [&w, &j](Recorder&) { addRecorder(w, j, "B"); });
        },
        2,
        { { "A", "awake" }, { "A", "onEnable" }, { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" },
            { "B", "awake" }, { "B", "onEnable" }, { "A", "lateUpdate" },
            { "B", "start" }, { "A", "fixedUpdate" }, { "B", "fixedUpdate" }, { "A", "update" }, { "B", "update" },
            { "A", "lateUpdate" }, { "B", "lateUpdate" } } },
    { "created during start starts in the same pass, before anything updates",
        [](World& w, Journal& j) {
            // Making B one phase earlier than in the row above changes the result: the start pass
            // picks B up as well, so B takes part in the whole of frame one.
            addRecorder(w, j, "A").onceIn("start", [&w, &j](Recorder&) { addRecorder(w, j, "B"); });
        },
        1,
        { { "A", "awake" }, { "A", "onEnable" }, { "A", "start" }, { "B", "awake" }, { "B", "onEnable" },
            { "B", "start" }, { "A", "fixedUpdate" }, { "B", "fixedUpdate" }, { "A", "update" }, { "B", "update" },
            { "A", "lateUpdate" }, { "B", "lateUpdate" } } },
    { "deactivated during update gets no further calls",
        [](World& w, Journal& j) {
            // onDisable comes at once, inside A's update. The lateUpdate of the same frame is
            // already skipped, and the second frame adds nothing.
            addRecorder(w, j, "A").onceIn("update", [](Recorder& r) { r.gameObject().setActive(false); });
        },
        2,
        { { "A", "awake" }, { "A", "onEnable" }, { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" },
            { "A", "onDisable" } } },
    { "destroyed during update finishes the frame, then is torn down",
        [](World& w, Journal& j) {
            // Unlike deactivation, destroy() leaves A running to the end of the frame, so
            // lateUpdate still comes before onDisable and onDestroy. The second frame shows that
            // nothing follows.
            addRecorder(w, j, "A").onceIn("update", [&w](Recorder& r) { w.destroy(r.gameObject()); });
        },
        2,
        { { "A", "awake" }, { "A", "onEnable" }, { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" },
            { "A", "lateUpdate" }, { "A", "onDisable" }, { "A", "onDestroy" } } },
    { "an object made inactive is awakened only when activated",
        [](World& w, Journal& j) {
            // The pointer is captured by value further down, because this local is gone when the
            // frames run; the component it points to belongs to the world.
            Recorder* b = nullptr;
            w.build([&] {
                b = &addRecorder(w, j, "B");
                // Has to happen inside the build: awake runs when the build ends, and an object
                // that is inactive by then is passed over.
                b->gameObject().setActive(false);
            });
            // Activation delivers the delayed awake and onEnable inside A's update; B's start then
            // waits for the next frame, as for a newly created object.
            addRecorder(w, j, "A").onceIn("update", [b](Recorder&) { b->gameObject().setActive(true); });
        },
        2,
        { { "A", "awake" }, { "A", "onEnable" }, { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" },
            { "B", "awake" }, { "B", "onEnable" }, { "A", "lateUpdate" },
            { "B", "start" }, { "A", "fixedUpdate" }, { "B", "fixedUpdate" }, { "A", "update" }, { "B", "update" },
            { "A", "lateUpdate" }, { "B", "lateUpdate" } } },
    { "a disabled component keeps its awake but skips start until enabled",
        [](World& w, Journal& j) {
            // No build here, so B has had its awake and onEnable before the next line disables it.
            auto& b = addRecorder(w, j, "B");
            b.setEnabled(false);
            // Enabled in the last phase of frame one, B gets onEnable at once and its start in
            // frame two, with no second awake. From then on A is called before B although B was
            // created first.
            addRecorder(w, j, "A").onceIn("lateUpdate", [&b](Recorder&) { b.setEnabled(true); });
        },
        2,
        { { "B", "awake" }, { "B", "onEnable" }, { "B", "onDisable" }, { "A", "awake" }, { "A", "onEnable" },
            { "A", "start" }, { "A", "fixedUpdate" }, { "A", "update" }, { "A", "lateUpdate" }, { "B", "onEnable" },
            { "B", "start" }, { "A", "fixedUpdate" }, { "B", "fixedUpdate" }, { "A", "update" }, { "B", "update" },
            { "A", "lateUpdate" }, { "B", "lateUpdate" } } },
    { "a parent's deactivation disables its children; destruction tears children down first",
        [](World& w, Journal& j) {
            auto& parent = addRecorder(w, j, "P");
            addRecorder(w, j, "C", &parent.transform());
            // The parent's start runs before the child's turn in the same pass, so C is already
            // inactive and gets no start. Disabling goes from parent to child, destruction from
            // child to parent, and onDisable is not repeated for objects that were inactive when
            // destroyed.
            parent.onceIn("start", [&w](Recorder& r) {
                r.gameObject().setActive(false);
                w.destroy(r.gameObject());
            });
        },
        1,
        { { "P", "awake" }, { "P", "onEnable" }, { "C", "awake" }, { "C", "onEnable" }, { "P", "start" },
            { "P", "onDisable" }, { "C", "onDisable" }, { "C", "onDestroy" }, { "P", "onDestroy" } } },
};

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> { };

TEST_P(LifecycleTest, FollowsTheExpectedJournal)
{
    const auto& c = GetParam();
    // Declared before the world so that it is destroyed after it: the recorders write into this
    // journal.
    Journal journal;
    World world;
    c.setUp(world, journal);
    HeadlessRunner runner(world, kFrame);
    runner.step(c.frames);
    // Compared while the world is still alive, so calls made by tearing the world down are not
    // part of any row.
    EXPECT_EQ(journal, c.expected) << "got:\n" << testing_support::describe(journal);
}

INSTANTIATE_TEST_SUITE_P(Journals, LifecycleTest, ::testing::ValuesIn(kCases), testing_support::ByName());

TEST(FrameOrder, PhysicsThenInputThenUpdateThenCallsThenRoutinesThenLate)
{
    Journal journal;
    World world;
    struct Order : Component {
        explicit Order(Journal& j)
            : journal(j)
        {
            // Registers the function under a name, which is how invoke() in start() refers to it.
            expose("Call", [this] { journal.push_back({ "P", "scheduled" }); });
        }
        void start() override
        {
            // A delay of zero still means a later frame here: the call is made in frame one and
            // its entry is expected in frame two, after update.
            invoke("Call", 0);
            startRoutine(routine());
        }
        Routine routine()
        {
            // Suspends the routine until the next frame, so its entry also lands in the frame
            // under test.
            co_await WaitFrame {};
            journal.push_back({ "P", "routine" });
        }
        void fixedUpdate() override { journal.push_back({ "P", "fixedUpdate" }); }
        void update() override { journal.push_back({ "P", "update" }); }
        void lateUpdate() override { journal.push_back({ "P", "lateUpdate" }); }
        void onPointerDown() override { journal.push_back({ "P", "onPointerDown" }); }
        Journal& journal;
    };
    auto& object = world.createObject("P");
    object.addComponent<Order>(journal);
    HeadlessRunner runner(world, kFrame);
    runner.step(1);
    // Drops the entries of the first frame, which served to run start(). The scheduled call and
    // the routine are still waiting.
    journal.clear();
    // The pick is not under test here: every press lands on the recorder.
    world.input().setWorldPicker([&object](glm::vec2) { return &object; });
    // Queued between frames; the second step delivers it after physics and before update.
    world.input().pushPointerDown({ 0, 0 });
    runner.step(1);
    Journal expected { { "P", "fixedUpdate" }, { "P", "onPointerDown" }, { "P", "update" }, { "P", "scheduled" },
        { "P", "routine" }, { "P", "lateUpdate" } };
    EXPECT_EQ(journal, expected) << testing_support::describe(journal);
}

// A start that always makes another starter must not hang the frame: the pass stops after a few rounds
// and the chain goes on in the next frame.
TEST(FrameOrder, StartsMadeByStartsStopAfterABoundedNumberOfRounds)
{
    Journal journal;
    World world;
    // The function hands itself on to each new link. It captures by reference, so this variable
    // has to outlive the last step.
    std::function<void(Recorder&)> makeNext = [&](Recorder&) {
        addRecorder(world, journal, "Link").onceIn("start", makeNext);
    };
    addRecorder(world, journal, "Link").onceIn("start", makeNext);
    HeadlessRunner runner(world, kFrame);
    auto starts = [&journal] {
        // All links share one name, so this counts the starts of the whole chain.
        return std::count(journal.begin(), journal.end(), testing_support::Entry { "Link", "start" });
    };
    runner.step(1);
    // Each round starts one link, which creates the next: eight rounds start links 1 to 8 and
    // leave link 9 waiting. The second frame starts links 9 to 16.
    EXPECT_EQ(starts(), 8);
    runner.step(1);
    EXPECT_EQ(starts(), 16);
}

TEST(FrameOrder, PhysicsCatchesUpButNoMoreThanTheClampedFrame)
{
    World world;
    struct Counter : Component {
        void fixedUpdate() override { ++steps; }
        int steps { 0 };
    };
    auto& counter = world.createObject("C").addComponent<Counter>();
    world.step(0.1f); // five steps of 0.02 s
    EXPECT_EQ(counter.steps, 5);
    world.step(5.0f); // clamped to 0.3333 s: sixteen more steps, the remainder carried
    EXPECT_EQ(counter.steps, 21);
    EXPECT_NEAR(world.time().frameDeltaTime(), 0.3333f, 1e-6);
    world.time().setTimeScale(0.5f);
    // The clamped frame left about 0.0133 s over (0.3333 less 16 steps of 0.02). With the new 0.04
    // s that makes 0.0533 s: two more steps, 21 + 2 = 23.
    world.step(0.08f); // 0.04 s of game time
    EXPECT_EQ(counter.steps, 23);
}

TEST(Handles, ReadNullAfterDestructionAndFindsSkipThePending)
{
    World world;
    auto& object = world.createObject("Gone");
    object.setTag("Thing");
    struct Plain : Component { };
    Ref<GameObject> objectRef(object);
    Ref<Plain> componentRef(object.addComponent<Plain>());
    EXPECT_EQ(world.find("Gone"), &object);
    // Only marks the object: the Refs still read it, while every find below skips it at once.
    world.destroy(object);
    EXPECT_TRUE(objectRef) << "destruction waits for the end of the frame";
    EXPECT_EQ(world.find("Gone"), nullptr);
    EXPECT_EQ(world.findWithTag("Thing"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Plain>(), nullptr);
    world.step(kFrame);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // The slot is reused by a new object; the old Ref must not see it.
    auto& next = world.createObject("Next");
    EXPECT_FALSE(objectRef);
    // Compares addresses as well, since the new object may sit where the old one was.
    EXPECT_NE(objectRef.get(), &next);
}

TEST(Finding, WalksActiveObjectsInSceneOrder)
{
    World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", a);
    auto& c = world.createObject("C");
    for (auto* o : { &a, &b, &c })
        o->setTag("T");
    // Tagged like the others but inactive, so the tag search has to leave it out.
    auto& hidden = world.createObject("Hidden", b);
    hidden.setTag("T");
    hidden.setActive(false);
    EXPECT_EQ(world.findAllWithTag("T"), (std::vector<GameObject*> { &a, &b, &c }));
    // A slash in the name walks from parent to child.
    EXPECT_EQ(world.find("A/B"), &b);
    EXPECT_EQ(world.find("A/B/Hidden"), nullptr);
    EXPECT_EQ(a.transform().find("B/Hidden"), &hidden.transform()) << "a transform's find sees inactive children";
    c.setActive(false);
    EXPECT_EQ(world.find("C"), nullptr);
}

TEST(Application, PauseAndQuitReachEveryActiveComponentAndWriteOut)
{
    Journal journal;
    World world;
    int writeOuts = 0;
    world.addWriteOutHook([&] { ++writeOuts; });
    addRecorder(world, journal, "A").recordFixed = false;
    world.setApplicationPaused(true);
    world.setApplicationPaused(false);
    world.shutdown();
    // Skips awake and onEnable, which came when the recorder was added. No frame is stepped in
    // this test, so the rest holds nothing but the calls of pause, resume and shutdown.
    Journal tail(journal.begin() + 2, journal.end());
    EXPECT_EQ(tail, (Journal { { "A", "pause" }, { "A", "resume" }, { "A", "quit" }, { "A", "onDisable" }, { "A", "onDestroy" } }));
    EXPECT_EQ(writeOuts, 2) << "pause and quit write out; resume does not";
}

}
