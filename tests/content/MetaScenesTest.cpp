// The timed features where the player meets them, in the shipped scenes and through taps on the pick: the
// daily reward's pop-up and claim in the menu, the energy ladder's claim, the first race at level 7 and its
// board, the offer at level 9 taken through the rewarded placement.
#include "content/GameScenes.h"
#include "content/MainGamePlayScene.h"
#include "content/MainMenuScene.h"
#include "game/economy/MoneySystem.h"
#include "game/meta/EventRacing.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class MetaScenes : public ::testing::Test {
protected:
    MetaScenes()
        : runner(world, 1.0f / 60.0f)
    {
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }
    ~MetaScenes() override { world.shutdown(); }

    void open(const char* scene, int level)
    {
        content::storePlayerAtLevel(world.store(), level);
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        runner.step(3);
        ASSERT_EQ(world.activeScene(), scene);
    }
    // Reads and closes the pop-ups standing over the menu, as a player does.
    void closePopUps()
    {
        for (bool closed = true; closed;) {
            closed = false;
            for (const char* close : content::kMenuPopUpCloseControls) {
                if (world.find(close)) {
                    tap(close);
                    closed = true;
                }
            }
        }
    }
    bool shown(const char* name) { return world.find(name) != nullptr; }
    void tap(const char* control)
    {
        engine::GameObject* object = world.find(control);
        ASSERT_NE(object, nullptr) << control;
        const auto tapped = runner.tapObject(*object);
        ASSERT_TRUE(tapped) << tapped.error();
        runner.step(2);
    }
    float coins() { return world.find("MoneySystem")->getComponent<MoneySystem>()->Money; }

    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
};

TEST_F(MetaScenes, DailyRewardAnnouncesItselfAndIsClaimedThroughItsPanel)
{
    content::storePlayerAtLevel(world.store(), 8);
    world.store().deleteKey("DailyRewardPopUp");
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainMenuScene)));
    runner.stepSeconds(1.1);
    ASSERT_TRUE(shown("DailyRewardPopUp"));
    tap("OpenDailyReward");
    EXPECT_TRUE(shown("DailyRewardPanel"));
    EXPECT_FALSE(shown("DailyRewardPopUp"));
    float before = coins();
    tap("ClaimButton");
    EXPECT_EQ(coins() - before, 100);
    EXPECT_EQ(world.store().getInt("Day"), 1);
    EXPECT_TRUE(shown("ClaimDay1"));
    tap("CloseClaimPanel");
    runner.stepSeconds(1.1);
    // The claim control is not interactable now; a tap on it reaches it and does nothing.
    tap("ClaimButton");
    EXPECT_EQ(world.store().getInt("Day"), 1) << "claimed twice within the day";
    tap("CloseDailyReward");
    EXPECT_FALSE(shown("DailyRewardPanel"));
}

// The claim covers the whole menu, its play control too: it must have a way out or the player is stuck.
TEST_F(MetaScenes, AnEnergyClaimStandsOverTheMenuUntilClosedAndThenPlayGoesOn)
{
    content::storePlayerAtLevel(world.store(), 25);
    world.store().setInt("Energy", 100);
    world.store().setInt("WhichTime", 0);
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainMenuScene)));
    runner.step(3);
    ASSERT_TRUE(shown("YouGotThis"));
    closePopUps();
    EXPECT_FALSE(shown("YouGotThis"));
    tap("PlayButton");
    runner.step(3);
    EXPECT_EQ(world.activeScene(), content::kMainGamePlayScene);
}

TEST_F(MetaScenes, FirstMenuAtLevelSevenStartsTheRaceAndTheBoardShowsIt)
{
    open(content::kMainMenuScene, 7);
    EXPECT_TRUE(world.store().hasKey("EventEndTime"));
    EXPECT_EQ(world.store().getInt("whenEventStarted"), 7);
    EXPECT_TRUE(shown("RaceIntro"));
    closePopUps();
    tap("RaceButton");
    runner.stepSeconds(1.2);
    EXPECT_TRUE(shown("RaceBoard"));
    EXPECT_TRUE(shown("EventIsLive"));
    EXPECT_NE(world.find("RaceTime")->getComponent<engine::UiText>()->text, "");
}

TEST_F(MetaScenes, OfferAtLevelNineIsTakenThroughTheRewardedPlacement)
{
    content::storePlayerAtLevel(world.store(), 9);
    world.store().deleteKey("OfferInGame1");
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.step(3);
    ASSERT_TRUE(shown("OfferInGame1"));
    EXPECT_TRUE(shown("BoughtBack2"));
    tap("WatchForOffer");
    EXPECT_FALSE(shown("OfferInGame1"));
    EXPECT_EQ(world.store().getInt("BoughtBack2"), 1);
    EXPECT_EQ(world.store().getInt("BackGroundSkin"), 1);
    EXPECT_EQ(world.store().getInt("OfferInGame1"), 1);
}

}
