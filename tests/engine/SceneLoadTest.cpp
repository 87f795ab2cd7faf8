// Scene loading: immediate loads after the frame, background loads held at 0.9, kept objects, unknown names.
#include "support/Recorder.h"
#include "support/Succeeded.h"

#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Gives each test a world with two registered scenes, each building one object whose recorder is
// handed the shared journal. Member order matters: the journal is declared before the world and so
// is destroyed after it, and the runner is built from the world and goes first.
struct SceneLoadTest : ::testing::Test {
    SceneLoadTest()
    {
        // Registering only stores the function. It runs when the scene is built, so it may use
        // members that are declared later or changed in the meantime.
        world.scenes().registerScene("First", [this](World& w) { w.createObject("FirstThing").addComponent<Recorder>(journal); });
        world.scenes().registerScene("Second", [this](World& w) { w.createObject("SecondThing").addComponent<Recorder>(journal); });
        world.addWriteOutHook([this] { ++writeOuts; });
    }
    Journal journal;
    World world;
    HeadlessRunner runner { world, 0.02f };
    int writeOuts { 0 };
};

TEST_F(SceneLoadTest, ImmediateLoadTakesEffectAfterTheFrame)
{
    // Success here means only that the load was accepted: the object cannot be found until a step
    // has run.
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("First")));
    EXPECT_EQ(world.find("FirstThing"), nullptr);
    runner.step(1);
    ASSERT_NE(world.find("FirstThing"), nullptr);
    EXPECT_EQ(world.activeScene(), "First");

    auto& thing = *world.find("FirstThing")->getComponent<Recorder>();
    // Keeps fixed updates out of the journal, so the expected list needs only update and
    // lateUpdate for the old scene's last frame.
    thing.recordFixed = false;
    // Asks for the next scene from inside a component's update, in the middle of a frame. The
    // lateUpdate that follows in the journal shows that the request does not cut the frame short.
    thing.onceIn("update", [this](Recorder&) { EXPECT_TRUE(testing_support::succeeded(world.loadScene("Second"))); });
    // Drops what the first scene recorded while it was starting.
    journal.clear();
    runner.step(1);
    // The whole frame of the old scene runs before it is torn down and the new one built. The new one starts
    // in the same step, because the front end draws what the step leaves: a frame of a scene whose
    // components have not started shows controls and pop-ups before they are set up.
    EXPECT_EQ(journal, (Journal { { "FirstThing", "update" }, { "FirstThing", "lateUpdate" }, { "FirstThing", "onDisable" },
                           { "FirstThing", "onDestroy" }, { "SecondThing", "awake" }, { "SecondThing", "onEnable" },
                           { "SecondThing", "start" } }))
        << testing_support::describe(journal);
    // One for the load of "First" into the empty world and one for the change to "Second".
    EXPECT_EQ(writeOuts, 2) << "every scene change writes out";
}

// A route sends loads elsewhere, immediate and background alike; a scene routed to itself loads as asked.
TEST_F(SceneLoadTest, ARouteSendsLoadsWhereItSays)
{
    world.scenes().registerScene("Third", [](World& w) { w.createObject("ThirdThing"); });
    // The route gets the requested name and returns the one to load: "Second" becomes "Third",
    // while any other name comes back unchanged.
    world.scenes().setRoute([](std::string_view asked) { return asked == "Second" ? std::string("Third") : std::string(asked); });
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("Second")));
    runner.step(1);
    EXPECT_EQ(world.activeScene(), "Third");
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("First")));
    runner.step(1);
    EXPECT_EQ(world.activeScene(), "First");
    auto load = world.loadSceneAsync("Second");
    ASSERT_TRUE(testing_support::succeeded(load));
    // The handle carries the name of the scene the route chose, not the one asked for.
    EXPECT_EQ(load.value()->scene(), "Third");
    runner.step(10);
    EXPECT_EQ(world.activeScene(), "Third");
    // An empty function takes the route away, so "Second" loads as itself again.
    world.scenes().setRoute({});
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("Second")));
    runner.step(1);
    EXPECT_EQ(world.activeScene(), "Second");
}

TEST_F(SceneLoadTest, BackgroundLoadWaitsAtNineTenthsUntilAllowed)
{
    // The second argument withholds activation, so the load may get ready but must not build the
    // scene.
    auto started = world.loadSceneAsync("Second", false);
    ASSERT_TRUE(testing_support::succeeded(started));
    std::shared_ptr<SceneLoad> load = started.value();
    // Many more steps than the single one needed after permission is given, so the load is seen to
    // stay at 0.9 and not merely pass through it.
    runner.step(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.find("SecondThing"), nullptr);
    load->setAllowActivation(true);
    runner.step(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(world.find("SecondThing"), nullptr);
}

TEST_F(SceneLoadTest, KeptObjectsSurviveAndTheRestIsTornDown)
{
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("First")));
    runner.step(1);
    auto& keeper = world.createObject("Keeper");
    auto& keptChild = world.createObject("KeptChild", keeper);
    world.keepAcrossLoads(keptChild); // keeps its whole root
    // A Ref turns false once its object is gone, where the plain pointer from find would be left
    // dangling after the load.
    Ref<GameObject> first(world.find("FirstThing"));
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("Second")));
    runner.step(1);
    EXPECT_FALSE(first);
    // The path goes through the parent, so this also shows that the root was kept although only
    // the child was named.
    EXPECT_NE(world.find("Keeper/KeptChild"), nullptr);
    EXPECT_NE(world.find("SecondThing"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsAnErrorAndChangesNothing)
{
    ASSERT_TRUE(testing_support::succeeded(world.loadScene("First")));
    runner.step(1);
    // A load held back on purpose: it stays pending through both refused requests, and the end of
    // the test checks that it can still finish.
    auto background = world.loadSceneAsync("Second", false);
    ASSERT_TRUE(testing_support::succeeded(background));
    const char* refused = "Scene \"Nowhere\" is not registered; nothing was loaded";
    auto immediate = world.loadScene("Nowhere");
    ASSERT_FALSE(immediate.ok());
    EXPECT_EQ(immediate.error(), refused);
    auto replacing = world.loadSceneAsync("Nowhere");
    ASSERT_FALSE(replacing.ok());
    EXPECT_EQ(replacing.error(), refused);
    // Gives a load wrongly queued by either refusal time to show itself.
    runner.step(10);
    EXPECT_EQ(world.activeScene(), "First");
    EXPECT_NE(world.find("FirstThing"), nullptr);
    // The held background load was not replaced by the refused one.
    background.value()->setAllowActivation(true);
    runner.step(1);
    EXPECT_EQ(world.activeScene(), "Second");
}

// The build function adds the component first and sets its partner afterwards. If awake ran inside
// addComponent, the partner would still be empty and sawPartner would stay false, so awake has to
// wait until the function has returned.
TEST(Templates, CopiesAreAwakenedOnceTheirTreeIsWired)
{
    struct Needy : Component {
        Ref<GameObject> partner;
        bool sawPartner { false };
        void awake() override { sawPartner = static_cast<bool>(partner); }
    };
    World world;
    Template pair { "Pair", [](GameObject& root) {
                       auto& needy = root.addComponent<Needy>();
                       auto& partner = root.world().createObject("Partner", root);
                       needy.partner = Ref<GameObject>(partner);
                   } };
    auto& copy = world.instantiate(pair, { 1, 2, 3 }, eulerDegrees(0, 90, 0));
    EXPECT_EQ(copy.name(), "Pair(Clone)");
    EXPECT_TRUE(copy.getComponent<Needy>()->sawPartner);
    EXPECT_NEAR(copy.transform().position().y, 2.0f, 1e-6);
    EXPECT_NE(copy.transform().find("Partner"), nullptr);
}

}
