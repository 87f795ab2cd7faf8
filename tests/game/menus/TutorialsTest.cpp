// The tutorials in the shipped level: the first two levels' presses, the booster tutorials in their order
// (holding taps until the booster is used when the unlock was seen before), the hands shown once per install.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/level/TimerSystem.h"
#include "game/menus/TutorialScript.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A player's press on the board, away from every control.
void press(testsupport::ShippedGame& game)
{
    game.runner().tapAt({ 540, 700 });
    game.step(2);
}

void openLevel(testsupport::ShippedGame& game, int level, int miniTutorial = 0)
{
    game.prepareAtLevel(level);
    game.prepare([miniTutorial](engine::KeyValueStore& store) { store.setInt("MiniTutorial", miniTutorial); });
    game.open(content::kMainGamePlayScene);
}

TEST(Tutorials, LevelOneTakesTwoPressesAndLevelTwoEndsIt)
{
    testsupport::ShippedGame game;
    openLevel(game, 1);
    EXPECT_TRUE(game.shown("Tutorial1"));
    press(game);
    EXPECT_FALSE(game.shown("Tutorial1"));
    EXPECT_TRUE(game.shown("Tutorial2"));
    press(game);
    EXPECT_FALSE(game.shown("Tutorial2"));
    EXPECT_FALSE(game.shown("TutorialScript")) << "done with its presses";

    // Another attempt at level 1 shows it again: only reaching level 2 ends it.
    game.restart();
    EXPECT_TRUE(game.shown("Tutorial1"));
    game.close();

    game.prepare([](engine::KeyValueStore& store) { store.setInt("MyLevel", 2); });
    game.open(content::kMainGamePlayScene);
    EXPECT_EQ(game.store().getInt("Tutorial"), 1);
    EXPECT_FALSE(game.shown("Tutorial1"));
    EXPECT_TRUE(game.shown("Tutorial3"));
    press(game);
    EXPECT_FALSE(game.shown("Tutorial3"));
    game.close();

    game.prepare([](engine::KeyValueStore& store) { store.setInt("MyLevel", 1); });
    game.open(content::kMainGamePlayScene);
    EXPECT_FALSE(game.shown("Tutorial1"));
    EXPECT_FALSE(game.placed<TutorialScript>("TutorialScript")->working);
}

struct BoosterCase {
    int level;
    int shownBefore; // "MiniTutorial" as stored before the level
    const char* booster; // the tutorial's booster, or null for none
    int storedAfter;
};

// The unlock of a booster seen before, so only the tutorial holds the taps until the booster is used (a first
// unlock lets taps through at once: see the next test).
TEST(Tutorials, BoosterTutorialsFollowEachOtherAndHoldTapsUntilTheBoosterIsUsed)
{
    const BoosterCase cases[] = {
        { 6, 0, "Punch", 1 },
        { 11, 1, "Key", 2 },
        { 16, 2, "Timer", 3 },
        { 11, 0, nullptr, 0 }, // never saw the punch tutorial: none
        { 16, 1, nullptr, 1 },
        { 6, 1, nullptr, 1 }, // shown once only
        { 7, 1, nullptr, 1 },
    };
    for (const BoosterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " after " + std::to_string(c.shownBefore));
        testsupport::ShippedGame game;
        game.prepare([](engine::KeyValueStore& store) {
            for (const char* key : { "UnlockedPunch", "UnlockedKey", "UnlockedTimer" })
                store.setInt(key, 1);
        });
        openLevel(game, c.level, c.shownBefore);
        EXPECT_EQ(game.store().getInt("MiniTutorial"), c.storedAfter);
        for (const char* booster : { "Punch", "Key", "Timer" }) {
            const bool expected = c.booster && std::string(c.booster) == booster;
            EXPECT_EQ(game.shown(std::string("MiniTutorial") + booster), expected) << booster;
            EXPECT_EQ(game.shown(std::string("MiniTutorial") + booster + "Inside"), expected) << booster;
        }
        TimerSystem& timer = *game.placed<TimerSystem>("Timer");
        EXPECT_EQ(timer.TimesOver, c.booster != nullptr);
        if (!c.booster)
            continue;
        // A press elsewhere does not end it; using the booster lets taps through, and the overlays go.
        const std::string overlay = std::string("MiniTutorial") + c.booster;
        press(game);
        EXPECT_TRUE(game.shown(overlay));
        game.tap(std::string(c.booster) + "/" + c.booster + "Have/Use");
        game.step();
        EXPECT_FALSE(timer.TimesOver);
        EXPECT_FALSE(game.shown(overlay));
        EXPECT_FALSE(game.shown(overlay + "Inside"));
    }
}

TEST(Tutorials, ABoosterTutorialAtItsFirstUnlockGoesAtThePlayersFirstPress)
{
    struct Case {
        int level, shownBefore;
        const char* booster;
    };
    for (const Case c : { Case { 6, 0, "Punch" }, Case { 11, 1, "Key" }, Case { 16, 2, "Timer" } }) {
        SCOPED_TRACE(c.level);
        testsupport::ShippedGame game;
        openLevel(game, c.level, c.shownBefore);
        const std::string overlay = std::string("MiniTutorial") + c.booster;
        EXPECT_FALSE(game.placed<TimerSystem>("Timer")->TimesOver) << "the unlock lets taps through";
        EXPECT_TRUE(game.shown(overlay));
        press(game);
        EXPECT_FALSE(game.shown(overlay));
        EXPECT_EQ(game.store().getInt("MiniTutorial"), c.shownBefore + 1);
    }
}

TEST(Tutorials, EachHandShowsOncePerInstallAndAPressHidesIt)
{
    struct Case {
        int level;
        const char* hand;
        const char* storedAs;
    };
    // The first spring of level 1; the hint book's button from level 10.
    for (const Case c : { Case { 1, "TutorialHand", "CheckHand" }, Case { 10, "HintBookHand", "Tutorial_mirel" } }) {
        SCOPED_TRACE(c.hand);
        testsupport::ShippedGame game;
        openLevel(game, c.level);
        EXPECT_TRUE(game.shown(c.hand));
        EXPECT_EQ(game.store().getInt(c.storedAs), 1);
        press(game);
        EXPECT_FALSE(game.shown(c.hand));
        game.restart();
        EXPECT_FALSE(game.shown(c.hand)) << "once per install";
        EXPECT_EQ(game.store().getInt(c.storedAs), 1);
    }
}

}
