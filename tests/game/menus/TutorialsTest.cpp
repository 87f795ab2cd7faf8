// The tutorials: the first two levels' presses, the booster tutorials in their order, the hand shown once
// per install.
#include "game/level/TimerSystem.h"
#include "game/menus/TutorialPress.h"
#include "game/menus/TutorialScript.h"
#include "game/menus/minitutorial.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tutorial objects are made inactive, so one that is visible later was shown by the component
// under test. The tests then play a level as a player would: Level stores the level number, build
// wires the tutorial, a frame starts it, and press() taps the screen. Progress is kept in the
// store alone, so handing one store to several levels in turn checks what is remembered between
// visits.
engine::GameObject& hidden(engine::World& world, const char* name)
{
    auto& object = world.createObject(name);
    object.setActive(false);
    return object;
}

struct Level {
    Level(std::shared_ptr<engine::KeyValueStore> store, int level)
        : world(engine::WorldSettings { .store = std::move(store) })
        , runner(world)
    {
        // Stored in the constructor, before any component is built that reads it.
        world.store().setInt("MyLevel", level);
    }

    // One frame more after the tap gives the components time to react before the test looks at
    // them.
    void press()
    {
        runner.tapAt({ 540, 300 });
        runner.step();
    }

    engine::World world;
    engine::HeadlessRunner runner;
};

struct FirstLevels : Level {
    using Level::Level;

    // Returns after the first frame, so the overlay for the stored level is already chosen. The
    // reference is good only while this level exists.
    TutorialScript& enter()
    {
        world.build([&] {
            auto& object = world.createObject("Tutorial");
            script = &object.addComponent<TutorialScript>();
            script->Tutorial1 = hidden(world, "Tutorial1");
            script->Tutorial2 = hidden(world, "Tutorial2");
            script->Tutorial3 = hidden(world, "Tutorial3");
        });
        runner.step();
        return *script;
    }

    TutorialScript* script { nullptr };
};

TEST(Tutorials, LevelOneTakesTwoPressesAndLevelTwoEndsIt)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    {
        FirstLevels level(store, 1);
        TutorialScript& script = level.enter();
        EXPECT_TRUE(script.Tutorial1->activeSelf());
        // The first press swaps overlay 1 for overlay 2, and the second closes that and switches
        // off the tutorial's own object.
        level.press();
        EXPECT_FALSE(script.Tutorial1->activeSelf());
        EXPECT_TRUE(script.Tutorial2->activeSelf());
        level.press();
        EXPECT_FALSE(script.Tutorial2->activeSelf());
        EXPECT_FALSE(script.gameObject().activeSelf());
    }
    // Another attempt at level 1 shows it again: only reaching level 2 ends it.
    EXPECT_TRUE(FirstLevels(store, 1).enter().Tutorial1->activeSelf());
    {
        FirstLevels level(store, 2);
        TutorialScript& script = level.enter();
        // The flag is written on entering level 2, before the press that closes the overlay.
        EXPECT_EQ(store->getInt("Tutorial"), 1);
        EXPECT_TRUE(script.Tutorial3->activeSelf());
        level.press();
        EXPECT_FALSE(script.Tutorial3->activeSelf());
    }
    // Back at level 1 with the flag set, the tutorial shows nothing and marks itself as not
    // working.
    FirstLevels again(store, 1);
    TutorialScript& script = again.enter();
    EXPECT_FALSE(script.Tutorial1->activeSelf());
    EXPECT_FALSE(script.working);
}

// shownBefore and storedAfter are the number of the last booster tutorial seen, and overlay is the
// one expected in this level.
struct BoosterCase {
    int level;
    int shownBefore;
    int overlay; // 1..3, 0 for none
    int storedAfter;
};

TEST(Tutorials, BoosterTutorialsFollowEachOtherAndHoldTapsUntilUsed)
{
    // Levels 6, 11 and 16 show overlays 1, 2 and 3, but only if the one before was the last seen.
    // Level 16 with a stored 1 therefore shows nothing and keeps the 1, and level 7 has no
    // tutorial of its own.
    const BoosterCase cases[] = {
        { 6, 0, 1, 1 },
        { 11, 1, 2, 2 },
        { 16, 2, 3, 3 },
        { 11, 0, 0, 0 }, // never saw the punch tutorial: none
        { 16, 1, 0, 1 },
        { 6, 1, 0, 1 }, // shown once only
        { 7, 1, 0, 1 },
    };
    for (const BoosterCase& c : cases) {
        SCOPED_TRACE(c.level);
        auto store = std::make_shared<engine::KeyValueStore>();
        store->setInt("MiniTutorial", c.shownBefore);
        Level level(store, c.level);
        minitutorial* tutorial = nullptr;
        TimerSystem* timer = nullptr;
        level.world.build([&] {
            timer = &level.world.createObject("Timer").addComponent<TimerSystem>();
            tutorial = &level.world.createObject("MiniTutorial").addComponent<minitutorial>();
            tutorial->timerSystem = *timer;
            // Member pointers are used here so that the loop can fill the matching overlay and
            // inside fields by index.
            engine::Ref<engine::GameObject> minitutorial::*overlays[] = { &minitutorial::MiniTutorial1,
                &minitutorial::MiniTutorial2, &minitutorial::MiniTutorial3 };
            engine::Ref<engine::GameObject> minitutorial::*insides[] = { &minitutorial::MiniTutorial1Inside,
                &minitutorial::MiniTutorial2Inside, &minitutorial::MiniTutorial3Inside };
            for (int i = 0; i < 3; ++i) {
                tutorial->*overlays[i] = hidden(level.world, "Overlay");
                tutorial->*insides[i] = hidden(level.world, "Inside");
            }
        });
        level.runner.step();
        EXPECT_EQ(store->getInt("MiniTutorial"), c.storedAfter);
        const engine::Ref<engine::GameObject>* overlays[] = { &tutorial->MiniTutorial1, &tutorial->MiniTutorial2, &tutorial->MiniTutorial3 };
        const engine::Ref<engine::GameObject>* insides[] = { &tutorial->MiniTutorial1Inside, &tutorial->MiniTutorial2Inside, &tutorial->MiniTutorial3Inside };
        for (int i = 0; i < 3; ++i) {
            // The index runs from 0 and the overlays from 1, so index 0 is overlay 1. An expected
            // overlay of 0 matches no index, and all three must be hidden.
            EXPECT_EQ((*overlays[i])->activeSelf(), c.overlay == i + 1) << i;
            EXPECT_EQ((*insides[i])->activeSelf(), c.overlay == i + 1) << i;
        }
        // The tutorial refuses taps by setting TimesOver on the timer, and must leave it clear
        // when it shows nothing.
        EXPECT_EQ(timer->TimesOver, c.overlay != 0);
        if (c.overlay == 0)
            continue;
        // Using the booster clears the refusal, and the overlays go with it.
        level.runner.step(2);
        EXPECT_TRUE((*overlays[c.overlay - 1])->activeSelf());
        // Clearing the flag by hand is how the test reports a used booster. The tutorial notices
        // it in the next frame.
        timer->TimesOver = false;
        level.runner.step();
        EXPECT_FALSE((*overlays[c.overlay - 1])->activeSelf());
    }
}

TEST(Tutorials, ABoosterTutorialWithoutARefusalGoesAtThePlayersFirstPress)
{
    auto store = std::make_shared<engine::KeyValueStore>();
    Level level(store, 6);
    minitutorial* tutorial = nullptr;
    TimerSystem* timer = nullptr;
    level.world.build([&] {
        // The tutorial is made before the timer here, the reverse of the test above.
        tutorial = &level.world.createObject("MiniTutorial").addComponent<minitutorial>();
        timer = &level.world.createObject("Timer").addComponent<TimerSystem>();
        tutorial->timerSystem = *timer;
        // The other overlays and the inside objects stay unassigned, which the tutorial must
        // tolerate.
        tutorial->MiniTutorial1 = hidden(level.world, "Overlay");
    });
    // The booster's first unlock, made after the tutorial in this scene, lets taps through at once.
    timer->TimesOver = false;
    // The refusal was already cleared before the first frame, so its absence must not be taken for
    // a used booster. The overlay survives three frames and goes with the press.
    level.runner.step(3);
    EXPECT_TRUE(tutorial->MiniTutorial1->activeSelf());
    level.press();
    EXPECT_FALSE(tutorial->MiniTutorial1->activeSelf());
    EXPECT_EQ(store->getInt("MiniTutorial"), 1);
}

TEST(Tutorials, TheHandShowsOncePerInstallAndAPressHidesIt)
{
    // Shared by both visits, while each visit gets a new world.
    auto store = std::make_shared<engine::KeyValueStore>();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Level level(store, 3);
        TutorialPress* press = nullptr;
        level.world.build([&] {
            press = &level.world.createObject("TutorialPress").addComponent<TutorialPress>();
            press->hand = hidden(level.world, "Hand");
        });
        level.runner.step();
        // Called directly: the first visit shows the hand and stores CheckHand, and the second
        // finds the key and leaves the hand hidden.
        press->Check();
        EXPECT_EQ(press->hand->activeSelf(), visit == 0);
        EXPECT_EQ(store->getInt("CheckHand"), 1);
        level.press();
        EXPECT_FALSE(press->hand->activeSelf());
    }
}

}
