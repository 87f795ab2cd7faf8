// Hearts where the player meets them, in the shipped scenes and through taps on the pick: the menu's play
// control with and without hearts, leaving a level (asked first, a heart spent on confirming), and a loss
// and its retry (a heart per lost level, the out-of-hearts panel once none is left).
#include "content/GameScenes.h"
#include "content/MainMenuScene.h"
#include "game/economy/MoneySystem.h"
#include "game/level/GameManager.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/UiPulse.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class HeartsFlow : public ::testing::Test {
protected:
    HeartsFlow()
        : runner(world, 1.0f / 60.0f)
    {
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
    }
    ~HeartsFlow() override { world.shutdown(); }

    // A returning player at `level` with `hearts`, in `scene`.
    void open(const char* scene, int level, int hearts)
    {
        content::storePlayerAtLevel(world.store(), level);
        world.store().setInt("Hearts", hearts);
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(scene)));
        runner.step(3);
        ASSERT_EQ(world.activeScene(), scene);
        // One-time pop-ups over the menu are read and closed first, as a player does.
        for (bool closed = true; closed;) {
            closed = false;
            for (const char* close : content::kMenuPopUpCloseControls) {
                if (engine::GameObject* control = world.find(close)) {
                    ASSERT_TRUE(runner.tapObject(*control));
                    runner.step(2);
                    closed = true;
                }
            }
        }
    }

    void tap(const char* control)
    {
        engine::GameObject* object = world.find(control);
        ASSERT_NE(object, nullptr) << control;
        const auto tapped = runner.tapObject(*object);
        ASSERT_TRUE(tapped) << tapped.error();
        runner.step();
    }

    bool shown(const char* name) { return world.find(name) != nullptr; }
    int hearts() { return world.store().getInt("Hearts"); }
    GameManager& arbiter() { return *world.find("GameManager")->getComponent<GameManager>(); }
    bool reach(const char* scene) { return runner.stepUntil([&] { return world.activeScene() == scene; }, 120); }

    // An infinite-hearts period, granted as the three-day gift grants it.
    void grantInfinitePeriod() { world.findObjectOfType<HeartSystem>()->GetInvisibleHeart(600); }

    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
};

TEST_F(HeartsFlow, PlayWithoutAHeartShowsTheOutOfHeartsPanelStartsTheRefillAndNoLevel)
{
    // The lives notification was scheduled on an earlier visit; this one does not start the refill by itself.
    world.store().setInt("HeartsRecovery", 1);
    open(content::kMainMenuScene, 7, 0);
    EXPECT_FALSE(shown("NoMoreHearts"));
    EXPECT_FALSE(world.store().hasKey("LastHeartTime"));
    const std::size_t loads = world.scenes().loadedCount();

    tap("PlayButton");
    runner.stepSeconds(2);
    EXPECT_EQ(world.activeScene(), content::kMainMenuScene);
    EXPECT_EQ(world.scenes().loadedCount(), loads) << "no scene was loaded";
    EXPECT_TRUE(shown("NoMoreHearts"));
    EXPECT_TRUE(world.store().hasKey("LastHeartTime")) << "the refill countdown started";
    EXPECT_EQ(world.store().getInt("EnabledFreeHeartsComing"), 1);
    EXPECT_EQ(hearts(), 0);
    // The panel lies over the menu: the play control under it cannot be tapped again.
    const auto again = runner.tapObject(*world.find("PlayButton"));
    EXPECT_FALSE(again);
}

TEST_F(HeartsFlow, TheHeartBeatsWhenTheRefillBringsTheHeartsBack)
{
    open(content::kMainMenuScene, 7, 0);
    auto* pulse = world.find("NotInfinityHearts")->getComponent<engine::UiPulse>();
    ASSERT_NE(pulse, nullptr);
    runner.stepSeconds(1);
    EXPECT_FALSE(pulse->beating()) << "a scene that opens does not beat";
    tap("PlayButton");
    tap("CloseNoMoreHearts");
    // The two-hour countdown, cut to nothing (the wall clock does not move here): what matters is the refill.
    engine::set(*world.findObjectOfType<HeartManager>(), &HeartManager::HeartsTimeDelaySeconds, 0);
    float largest = 1;
    ASSERT_TRUE(runner.stepUntil([&] { return hearts() == 5; }, 600));
    runner.stepUntil([&] {
        largest = std::max(largest, world.find("NotInfinityHearts")->transform().localScale().x);
        return !pulse->beating();
    }, 120);
    EXPECT_GT(largest, 1.15f) << "the heart swelled";
    EXPECT_FALSE(pulse->beating());
    EXPECT_EQ(world.find("NotInfinityHearts")->transform().localScale().x, 1.0f) << "and settled back";
}

struct PlayCase {
    const char* name;
    int hearts;
    bool infinitePeriod;
};

TEST_F(HeartsFlow, PlayWithAHeartOrAnInfinitePeriodSavesTheMenuAndOpensTheLevel)
{
    const PlayCase cases[] = { { "three hearts", 3, false }, { "no heart, infinite period", 0, true } };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(content::kMainMenuScene, 7, c.hearts);
        if (c.infinitePeriod)
            grantInfinitePeriod();
        // Coins earned in the menu must survive the way into play.
        world.find("MoneySystem")->getComponent<MoneySystem>()->Money += 7;
        tap("PlayButton");
        ASSERT_TRUE(reach(content::kMainGamePlayScene));
        EXPECT_FALSE(shown("NoMoreHearts"));
        EXPECT_FLOAT_EQ(world.store().getFloat("Money"), 107);
        EXPECT_EQ(hearts(), c.hearts) << "starting play spends nothing";
    }
}

TEST_F(HeartsFlow, LeavingALevelAsksFirstAndSpendsAHeartOnlyWhenConfirmed)
{
    open(content::kMainGamePlayScene, 7, 4);
    arbiter().CallLoose();
    runner.step();
    ASSERT_TRUE(shown("Failed"));
    EXPECT_EQ(hearts(), 3) << "the lost level cost a heart";

    tap("LeaveButton");
    EXPECT_TRUE(shown("Surender"));
    EXPECT_EQ(world.activeScene(), content::kMainGamePlayScene);
    EXPECT_EQ(hearts(), 3);
    tap("StayButton");
    EXPECT_FALSE(shown("Surender"));
    runner.stepSeconds(1);
    EXPECT_EQ(world.activeScene(), content::kMainGamePlayScene);

    tap("LeaveButton");
    tap("LeaveYesButton");
    ASSERT_TRUE(reach(content::kMainMenuScene));
    EXPECT_EQ(hearts(), 2) << "leaving cost a heart";
}

TEST_F(HeartsFlow, DuringAnInfinitePeriodLeavingNeedsNoConfirmationAndCostsNothing)
{
    open(content::kMainGamePlayScene, 7, 2);
    grantInfinitePeriod();
    world.find("MoneySystem")->getComponent<MoneySystem>()->Money = 321;
    arbiter().CallLoose();
    runner.step();
    EXPECT_EQ(hearts(), 2) << "no heart is spent in a period";
    tap("LeaveButton");
    ASSERT_TRUE(reach(content::kMainMenuScene));
    EXPECT_EQ(hearts(), 2);
    EXPECT_FLOAT_EQ(world.store().getFloat("Money"), 321) << "the level's coins were saved on the way out";
}

TEST_F(HeartsFlow, EachLostLevelCostsOneHeartAndTheLastLeadsToTheOutOfHeartsPanel)
{
    open(content::kMainGamePlayScene, 7, 2);
    arbiter().CallLoose();
    runner.step();
    EXPECT_EQ(hearts(), 1);
    arbiter().CallLoose(); // shown again: still one heart for the level
    runner.step();
    EXPECT_EQ(hearts(), 1);

    const std::size_t loads = world.scenes().loadedCount();
    tap("TryAgainButton");
    ASSERT_TRUE(runner.stepUntil([&] { return world.scenes().loadedCount() > loads; }, 60)) << "the level starts again";
    runner.step(3);
    EXPECT_EQ(hearts(), 1) << "the retry itself is free";

    runner.stepSeconds(1.2);
    arbiter().CallLoose();
    runner.step();
    EXPECT_EQ(hearts(), 0);
    tap("TryAgainButton");
    runner.stepSeconds(1);
    EXPECT_TRUE(shown("NoMoreHeartsInGame"));
    EXPECT_EQ(world.scenes().loadedCount(), loads + 1) << "no level without a heart";
}


// Out of hearts after a loss: the panel the player must act on stands over the loss panel, so its controls take
// the taps and the loss panel's do not until it is closed; the coins panel a failed purchase opens stands over
// both. The pack's price is the one the level's shop asks.
TEST_F(HeartsFlow, OutOfHeartsOverTheLossPanelTakesTheTapsUntilClosed)
{
    struct Case {
        const char* name;
        float coins;
        const char* control;
        std::function<void()> check;
    };
    const Case cases[] = {
        { "buying the pack replays the level", 100000, "BuyHeartsInGameButton",
            [this] {
                EXPECT_EQ(hearts(), 5);
                EXPECT_TRUE(reach(content::kMainGamePlayScene));
            } },
        { "too few coins opens the coins panel on top", 0, "BuyHeartsInGameButton",
            [this] {
                EXPECT_EQ(hearts(), 0);
                ASSERT_TRUE(shown("MoneyPanel"));
                tap("MoneyPanel/Card/Actions/CloseButton");
                runner.stepSeconds(0.5);
                EXPECT_FALSE(shown("MoneyPanel"));
                EXPECT_TRUE(shown("NoMoreHeartsInGame"));
            } },
        { "back uncovers the loss panel", 100000, "CloseNoMoreHeartsInGame",
            [this] {
                runner.stepSeconds(0.5);
                EXPECT_FALSE(shown("NoMoreHeartsInGame"));
                EXPECT_TRUE(runner.tapObject(*world.find("LeaveButton")));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(content::kMainGamePlayScene, 7, 1);
        world.findObjectOfType<MoneySystem>()->Money = c.coins;
        runner.stepSeconds(1.2);
        arbiter().CallLoose();
        runner.step();
        tap("TryAgainButton");
        runner.stepSeconds(0.5);
        ASSERT_TRUE(shown("NoMoreHeartsInGame"));
        EXPECT_FALSE(runner.tapObject(*world.find("TryAgainButton"))) << "the loss panel is covered";
        EXPECT_FALSE(runner.tapObject(*world.find("LeaveButton"))) << "the loss panel is covered";
        tap(c.control);
        c.check();
    }
}

}
