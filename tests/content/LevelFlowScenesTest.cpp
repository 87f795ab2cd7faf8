// The level-flow scenes as the player meets them: start-up through the loading scene, the win panel's
// reward and next level, the loss panel's continue, the menu's play control, and a missing layout file.
#include "support/AdsBoot.h"
#include "support/ScratchDirectory.h"

#include "sdk/mediation/MediationSdk.h"

#include "content/GameScenes.h"
#include "content/MainGamePlayScene.h"
#include "content/LevelFlowUi.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/TicketSystem.h"
#include "game/level/TimerSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs the registered game scenes headless at 60 frames a second on level files in a scratch
// directory, and checks what the player would see and what the store holds. The constructor writes
// the levels before registering the scenes, then boots the ads. A test loads a scene, steps until
// the wanted one is active, then acts through taps or direct calls to the arbiter and steps again
// so the result can show. The tests share no state, since the framework builds a new fixture for
// each.
class LevelFlowScenes : public ::testing::Test {
protected:
    LevelFlowScenes()
        : runner(world, 1.0f / 60.0f)
    {
        // Level 1 of the shipped set stands in for levels 1 and 2 here.
        std::filesystem::create_directories(data / "levels");
        const std::filesystem::path shipped = std::filesystem::path(COILIX_SOURCE_DIR) / "data" / "levels" / "001.json";
        std::filesystem::copy_file(shipped, data / "levels" / "001.json");
        std::ifstream in(shipped);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The searched text is 11 characters long, so the replacement swaps exactly that piece. If
        // the shipped file were spaced differently, find would give npos and replace would throw,
        // stopping the test here.
        text.replace(text.find("\"level\": 1,"), 11, "\"level\": 2,");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a scene reads it.
        std::ofstream(data / "levels" / "002.json") << text;
        content::registerGameScenes(world, content::gameSceneOptions(data.path()));
        // Placards answer themselves unless a test gives the stand-in another script before the first frame.
        world.build([&] { testing_support::bootAds(world); });
    }

    // Gives false when the scene has not become active within the limit, so a stuck flow fails the
    // caller's assertion instead of hanging.
    bool reach(const char* scene) { return runner.stepUntil([&] { return world.activeScene() == scene; }, 60); }

    // Only delivers the tap: callers step the runner afterwards to see its effect. A failed
    // assertion leaves this helper alone, and the calling test goes on.
    void tap(const char* control)
    {
        engine::GameObject* object = world.find(control);
        ASSERT_NE(object, nullptr) << control;
        glm::vec2 point;
        ASSERT_TRUE(content::screenPointOf(*object, point)) << control;
        runner.tapAt(point);
    }

    void continueWithoutVideo(sdk::AdsMode mode, const char* reason);
    // Looked up afresh on each call and not checked for null, so a scene holding the object must
    // be active. Do not keep the reference across a scene change.
    GameManager& arbiter() { return *world.find("GameManager")->getComponent<GameManager>(); }
    MoneySystem& money() { return *world.find("MoneySystem")->getComponent<MoneySystem>(); }

    // Declaration order matters: the directory is destroyed after the world that reads from it,
    // and the runner is built from a world that already exists.
    testsupport::ScratchDirectory data;
    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
};

TEST_F(LevelFlowScenes, FirstStartGoesToLevelOneAndTheWinPaysThroughTheCounter)
{
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kLoadingScene)));
    ASSERT_TRUE(reach(content::kMainGamePlayScene));
    runner.step(2);
    EXPECT_EQ(world.store().getInt("PlayingFirstTimeLoading"), 1);
    EXPECT_EQ(world.find("LevelLabel")->getComponent<engine::UiText>()->text, "Level 1");
    ASSERT_TRUE(world.find("GamePlayLevels")->getComponent<GamePlayLevels>()->placedLayout);
    const float start = money().Money;

    arbiter().CallWin();
    runner.stepSeconds(1.5);
    EXPECT_EQ(money().Money, start + 50); // every coin of the burst reached the counter
    EXPECT_EQ(world.find("Reward")->getComponent<engine::UiText>()->text, "50");

    tap("NextLevelButton");
    // The stored level is the signal to wait for, because the active scene has the same name
    // before and after this tap.
    ASSERT_TRUE(runner.stepUntil([&] { return world.store().getInt("MyLevel") == 2; }, 5));
    runner.step(2);
    EXPECT_EQ(world.activeScene(), content::kMainGamePlayScene);
    EXPECT_EQ(world.find("LevelLabel")->getComponent<engine::UiText>()->text, "Level 2");
    // The win bonus comes on top of the burst: from 100 coins the counter reads 150 after the win,
    // then 150 plus the bonus here.
    EXPECT_EQ(money().Money, start + 50 + content::kBonusAfterWin);
}

TEST_F(LevelFlowScenes, ContinueFromTheLossPanelForCoinsThenForAVideo)
{
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kLoadingScene)));
    ASSERT_TRUE(reach(content::kMainGamePlayScene));
    runner.stepSeconds(1.2);
    // A known balance shows the price of the coin continue: 250 becomes 150.
    money().Money = 250;
    arbiter().CallLoose();
    runner.step();
    EXPECT_TRUE(world.find("Failed")->activeSelf());

    tap("ContinueCoinsButton");
    runner.stepSeconds(0.2);
    EXPECT_EQ(money().Money, 150);
    EXPECT_FALSE(world.find("Failed"));
    EXPECT_FALSE(arbiter().failedOnce);

    // The first video is paid with the player's ticket, the next one through the rewarded placard.
    arbiter().CallLoose();
    runner.step();
    tap("ContinueVideoButton");
    runner.stepSeconds(0.2);
    EXPECT_FALSE(world.find("Failed"));
    EXPECT_FALSE(world.find("RewardedPlacard")) << "a ticket shows no video";

    arbiter().CallLoose();
    runner.step();
    tap("ContinueVideoButton");
    runner.stepSeconds(0.2);
    EXPECT_TRUE(world.find("RewardedPlacard"));
    EXPECT_TRUE(world.find("Failed")) << "nothing is paid before the video's end";
    // Long enough for the placard to finish; at 0.2 seconds it was still up and the level still
    // lost.
    runner.stepSeconds(1.5);
    EXPECT_FALSE(world.find("RewardedPlacard"));
    EXPECT_FALSE(world.find("Failed"));
    EXPECT_EQ(money().Money, 150);
    // One closing for two video continues, as the first was paid by ticket.
    EXPECT_EQ(log.count("Reward video closed"), 1u);
}

// The ads answer as `mode` says from the first frame on; the video control is tapped on the loss panel.
void LevelFlowScenes::continueWithoutVideo(sdk::AdsMode mode, const char* reason)
{
    // The script has to be in place before the first frame, so it is set ahead of the scene load.
    testing_support::mediationOf(world)->setScript(sdk::applyMode(testing_support::answeringScript(), mode));
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kLoadingScene)));
    ASSERT_TRUE(reach(content::kMainGamePlayScene));
    runner.stepSeconds(1.2);
    // With a ticket left the continue would be paid without asking for a video, and the failure
    // would never be reached.
    world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 0;
    arbiter().CallLoose();
    runner.step();
    tap("ContinueVideoButton");
    runner.stepSeconds(0.5);
    EXPECT_TRUE(world.find("Failed")) << "the level stays lost";
    ASSERT_TRUE(world.find("NoInternet"));
    EXPECT_NE(world.find("NoInternetReason")->getComponent<engine::UiText>()->text.find(reason), std::string::npos);
    tap("CloseNoInternet");
    runner.step();
    EXPECT_FALSE(world.find("NoInternet"));
    EXPECT_TRUE(world.find("Failed"));
}

TEST_F(LevelFlowScenes, AContinueWithNoVideoLoadedSaysWhyAndPaysNothing)
{
    continueWithoutVideo(sdk::AdsMode::NoFill, "No video is ready right now");
}

TEST_F(LevelFlowScenes, AContinueWhoseVideoFailsToDisplaySaysWhyAndPaysNothing)
{
    continueWithoutVideo(sdk::AdsMode::Fail, "(AdDisplayFailed)");
}

TEST_F(LevelFlowScenes, MenuPlayControlGoesThroughLoadingIntoTheLevel)
{
    world.store().setInt("PlayingFirstTimeLoading", 1);
    world.store().setInt("PlayingFirstTime", 1);
    world.store().setInt("MyLevel", 2);
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kLoadingScene)));
    // The stored flags make the difference: on an empty store the same loading scene leads
    // straight into level 1.
    ASSERT_TRUE(reach(content::kMainMenuScene)); // a later start of the game opens the menu
    runner.step(2);
    tap("PlayButton");
    // Waiting for the loading scene first proves that the menu does not jump directly into play.
    ASSERT_TRUE(reach(content::kLoadingScene));
    ASSERT_TRUE(reach(content::kMainGamePlayScene));
    runner.step(2);
    EXPECT_EQ(world.find("LevelLabel")->getComponent<engine::UiText>()->text, "Level 2");
}

TEST_F(LevelFlowScenes, MissingLayoutNamesTheFile)
{
    world.store().setInt("PlayingFirstTimeLoading", 1);
    world.store().setInt("PlayingFirstTime", 1);
    // The fixture writes layouts for levels 1 and 2 only, so level 3 is the first without a file.
    world.store().setInt("MyLevel", 3);
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.step();
    EXPECT_FALSE(world.find("GamePlayLevels")->getComponent<GamePlayLevels>()->placedLayout);
    const std::string expected = "Level 3 has no layout 3: " + (data.path() / "levels" / "003.json").string() + ": file not found or unreadable";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, expected));
}

}
