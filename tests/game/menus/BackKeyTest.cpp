// The back key in the shipped scenes: it opens the exit dialog, staying closes it, quitting ends the run with
// the player's values written to the store's file; the menu's bottom bar; the level's hidden row marks and its
// footage switch; a loading control without its target.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "game/economy/MoneySystem.h"
#include "game/level/TimerSystem.h"
#include "game/menus/BottomSystem.h"
#include "game/menus/creatives.h"
#include "game/menus/getLoading.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BackKey, OpensTheExitDialogAndQuitWritesThePlayersValuesToTheFile)
{
    struct Case {
        const char* scene;
        bool holdsTheClock;
    };
    for (const Case c : { Case { content::kMainMenuScene, false }, Case { content::kMainGamePlayScene, true } }) {
        SCOPED_TRACE(c.scene);
        testsupport::ShippedGame game;
        game.prepareAtLevel(8);
        game.open(c.scene);
        game.closeMenuPopUps();
        TimerSystem* timer = game.placed<TimerSystem>("Timer");
        ASSERT_EQ(timer != nullptr, c.holdsTheClock);

        game.pressBack();
        ASSERT_TRUE(game.shown("ExitDialog"));
        if (timer) {
            EXPECT_TRUE(timer->stoptimer) << "the dialog holds the level clock";
        }
        game.tap("ExitStayButton");
        EXPECT_FALSE(game.shown("ExitDialog"));
        if (timer) {
            EXPECT_FALSE(timer->stoptimer);
        }
        game.pressBack();
        ASSERT_TRUE(game.shown("ExitDialog"));

        // Coins the scene holds and has not saved yet: only the saver's save at quit puts them in the file.
        game.placed<MoneySystem>("MoneySystem")->Money = 321;
        game.tap("QuitButton");
        EXPECT_TRUE(game.world().quitRequested());
        EXPECT_TRUE(game.log.contains(engine::LogLevel::Info, "Quit from the exit dialog"));
        game.close();
        engine::KeyValueStore reopened(game.storeFile());
        EXPECT_EQ(reopened.getFloat("Money"), 321.0f);
        EXPECT_EQ(reopened.getInt("MyLevel"), 8);
    }
}

TEST(BottomBar, OneTabOpenAtATimeWithItsPage)
{
    testsupport::ShippedGame game;
    game.prepareAtLevel(8);
    game.open(content::kMainMenuScene);
    game.closeMenuPopUps();
    struct Case {
        const char* tab;
        bool shop, play, skins;
    };
    for (Case c : { Case { "Skins", false, false, true }, Case { "Shop", true, false, false }, Case { "Play", false, true, false } }) {
        SCOPED_TRACE(c.tab);
        game.tap(std::string(c.tab) + "Tab");
        EXPECT_EQ(game.shown("OpenedShopTab"), c.shop);
        EXPECT_EQ(game.shown("ShopTab"), !c.shop);
        EXPECT_EQ(game.shown("ShopPage"), c.shop);
        EXPECT_EQ(game.shown("OpenedPlayTab"), c.play);
        EXPECT_EQ(game.shown("PlayTab"), !c.play);
        EXPECT_EQ(game.shown("PlayPage"), c.play);
        EXPECT_EQ(game.shown("OpenedSkinsTab"), c.skins);
        EXPECT_EQ(game.shown("SkinsTab"), !c.skins);
        EXPECT_EQ(game.shown("SkinsPage"), c.skins);
    }
    // The open tab's own control keeps it open.
    game.tap("OpenedPlayTab");
    EXPECT_TRUE(game.shown("PlayPage"));

    // No control names another tab; the bar the scene placed is asked for one directly.
    game.placed<BottomSystem>("BottomBar")->OpenButton("Settings");
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, "BottomSystem has no tab 'Settings'."));
    EXPECT_TRUE(game.shown("PlayPage"));
    EXPECT_TRUE(game.shown("OpenedPlayTab"));
}

struct FootageCase {
    bool switchedOn;
    int storedLevel;
    bool arenaShown;
};

TEST(SceneComponents, TheRowMarksAreHiddenAndTheFootageSwitchIsOffInPlay)
{
    // No scene switches footage on; the placed switch is turned on and run again, as a recording build would.
    // Its "no level" (-1) is outside the stored level's range, so the store keeps the lowest level, 1, and says so.
    for (const FootageCase c : { FootageCase { false, 12, true }, FootageCase { true, 1, false } }) {
        SCOPED_TRACE(c.switchedOn ? "footage" : "play");
        testsupport::ShippedGame game;
        game.prepareAtLevel(12);
        game.open(content::kMainGamePlayScene);
        engine::GameObject& arena = *game.find("PartOfArena");
        for (int n = 1; n <= 7; ++n) {
            engine::Transform* mark = arena.transform().find("Pos" + std::to_string(n));
            ASSERT_NE(mark, nullptr) << n;
            auto* renderer = mark->gameObject().getComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << n;
            EXPECT_FALSE(renderer->isDrawn()) << "row mark " << n << " shows in play";
        }
        if (c.switchedOn) {
            creatives& footage = *game.placed<creatives>("creatives");
            engine::set(footage, &creatives::isActive, true);
            footage.start();
        }
        EXPECT_EQ(game.store().getInt("MyLevel"), c.storedLevel);
        EXPECT_EQ(arena.activeSelf(), c.arenaShown);
        EXPECT_EQ(game.log.contains(engine::LogLevel::Warning, "Preference \"MyLevel\" set to -1, outside 1 to 100000; using 1"), c.switchedOn);
    }
}

// No shipped scene binds a loading control yet, so this one stands alone.
TEST(SceneComponents, ALoadingControlWithoutItsTargetWarns)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    engine::CapturingLog log;
    getLoading* loader = nullptr;
    world.build([&] { loader = &world.createObject("GetLoading").addComponent<getLoading>(); });
    runner.step();
    loader->SetLoad();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "getLoading on 'GetLoading' has no Loading to call."));
}

}
