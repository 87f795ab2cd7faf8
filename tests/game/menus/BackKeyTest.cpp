// The back key in the shipped scenes: it opens the exit dialog, staying closes it, quitting ends the run with
// the player's values written to the store's file; the menu's bottom bar; the level's hidden row marks and its
// footage switch; a loading control without its target.
#include "support/AdsBoot.h"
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
#include <vector>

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

// Escape closes the top-most pop-up first, as its close control does; only with none open does it open the
// exit dialog, and the next press closes that.
TEST(BackKey, ClosesTheTopmostPopUpFirst)
{
    struct Case {
        const char* name;
        const char* scene;
        std::vector<const char*> taps;
        // What stands open, top-most first; each press of the back key closes the first.
        std::vector<const char*> open;
    };
    const Case cases[] = {
        { "settings in the menu", content::kMainMenuScene, { "SettingsButton" }, { "SettingsPanel" } },
        { "a heart bought without coins, over the out-of-hearts panel", content::kMainMenuScene, { "PlayButton", "BuyHeart" },
            { "MoneyPanel", "NoMoreHearts" } },
        { "the restart question in a level", content::kMainGamePlayScene, { "RestartButton" }, { "RestartDialog" } },
        { "the leave question in a level", content::kMainGamePlayScene, { "HomeButton" }, { "Surender" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ShippedGame game;
        game.prepareAtLevel(8);
        if (std::string(c.name).find("heart") != std::string::npos)
            game.prepare([](engine::KeyValueStore& store) {
                store.setInt("Hearts", 0);
                store.setFloat("Money", 0);
            });
        game.open(c.scene);
        game.closeMenuPopUps();
        for (const char* control : c.taps)
            game.tap(control);
        for (const char* panel : c.open)
            ASSERT_TRUE(game.shown(panel)) << panel;
        for (std::size_t i = 0; i < c.open.size(); ++i) {
            game.pressBack();
            // A pop-up may take a moment to go (its close animation); a player's next press comes later.
            game.stepSeconds(0.5);
            EXPECT_FALSE(game.shown(c.open[i])) << c.open[i] << " is closed by press " << i + 1;
            for (std::size_t below = i + 1; below < c.open.size(); ++below)
                EXPECT_TRUE(game.shown(c.open[below])) << c.open[below] << " stays under it";
            EXPECT_FALSE(game.shown("ExitDialog"));
        }
        game.pressBack();
        EXPECT_TRUE(game.shown("ExitDialog")) << "with nothing open, the exit dialog";
        game.pressBack();
        EXPECT_FALSE(game.shown("ExitDialog")) << "and the next press closes it";
        EXPECT_FALSE(game.world().quitRequested());
    }
}

// Under a full-screen ad the back key is the ad's: nothing of the game under it opens or closes.
TEST(BackKey, DoesNothingUnderAFullScreenAd)
{
    testsupport::ShippedGame game;
    auto script = testing_support::answeringScript();
    script.autoClose = false;
    game.setBoot([script](engine::World& world) { testing_support::bootAds(world, script); });
    game.prepareAtLevel(12);
    game.prepare([](engine::KeyValueStore& store) { store.setInt("Tickets", 0); });
    game.open(content::kMainGamePlayScene);
    game.stepSeconds(1);
    game.tap("PlusOnAD_Button");
    game.stepSeconds(0.5);
    ASSERT_TRUE(game.shown("RewardedPlacard"));
    game.pressBack();
    game.step();
    EXPECT_FALSE(game.shown("ExitDialog"));
    EXPECT_TRUE(game.shown("RewardedPlacard"));
    game.tap("RewardedPlacardClose");
    game.step(3);
    ASSERT_FALSE(game.shown("RewardedPlacard"));
    game.pressBack();
    EXPECT_TRUE(game.shown("ExitDialog")) << "once the ad is closed the key is the game's again";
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
