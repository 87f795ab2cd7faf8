// The game's ad placements in the shipped scenes over the mediation stand-in: the banner per level, the
// interstitial after a level behind the level gate and the interval gate, and rewards paid once, with a
// ticket or through the placard, never after their scene has gone.
#include "support/AdsBoot.h"

#include "content/GameScenes.h"
#include "content/LevelFlowUi.h"
#include "content/MainGamePlayScene.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/IntersitialAdController.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/TicketSystem.h"
#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"

#include "framework/ads/AbstractAdConfig.h"
#include "framework/ads/applovin/ApplovinAdManager.h"
#include "framework/composition/ContainerContext.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AdPlacements : public ::testing::Test {
protected:
    AdPlacements()
        : runner(world, 1.0f / 60.0f)
    {
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        world.build([&] { testing_support::bootAds(world); });
    }

    // A player at `level` (first-run set-up done) in the level's scene, with the ads up.
    void playLevel(int level)
    {
        // The level goes into the store before the scene loads, so the scene is set up for this
        // player.
        content::storePlayerAtLevel(world.store(), level);
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
        runner.step(10);
        ASSERT_TRUE(world.find("GameManager"));
    }
    // The menu of a player at level 3 with no heart, its out-of-hearts panel opened by the play control.
    void openOutOfHearts(sdk::AdsMode mode = sdk::AdsMode::Fill)
    {
        // The script is in place before the menu loads, so `mode` already governs the first ad the
        // menu asks for.
        mediation().setScript(sdk::applyMode(testing_support::answeringScript(), mode));
        content::storePlayerAtLevel(world.store(), 3);
        world.store().setInt("Hearts", 0);
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainMenuScene)));
        runner.stepSeconds(1);
        // With a ticket in hand a reward is paid at once and no video shows, so the tests of
        // videos need none. The component is found in the loaded scene, hence after the load.
        world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 0;
        tap("PlayButton");
        runner.step(2);
        ASSERT_TRUE(world.find("NoMoreHearts"));
    }
    // Presses the screen at the control's own point instead of calling its click, so the press
    // takes the way of a player's tap.
    void tap(const char* control)
    {
        engine::GameObject* object = world.find(control);
        ASSERT_NE(object, nullptr) << control;
        glm::vec2 point;
        ASSERT_TRUE(content::screenPointOf(*object, point)) << control;
        runner.tapAt(point);
    }
    sdk::MediationSdk& mediation() { return *testing_support::mediationOf(world); }
    framework::ApplovinAdManager& manager()
    {
        return *world.findObjectOfType<framework::ContainerContext>()->container().resolve<framework::ApplovinAdManager>();
    }
    // Looked up at each call instead of being kept, so a test can load another scene and still
    // reach the current object.
    AdsSystem& ads() { return *world.find("AdsSystem")->getComponent<AdsSystem>(); }
    IntersitialAdController& gate() { return *world.find("IntersitialAdController")->getComponent<IntersitialAdController>(); }
    // Clears the three things that hold an interstitial back besides the level: the gate's
    // countdown, its enabled flag and the ad manager's own cooldown for that ad type. A test that
    // opens the gate has then only the level and the scene's own flag left to decide.
    void openGate()
    {
        gate().liveTimer = 0;
        gate().adsEnabled = true;
        manager().stopCooldowns(framework::AdType::Inter);
    }
    // Loses the level, gives the loss one frame, then calls the handler that asks for the
    // interstitial. Three more frames let a placard come up before the caller looks for it.
    void loseAndReplay()
    {
        world.find("GameManager")->getComponent<GameManager>()->CallLoose();
        runner.step();
        ads().OnApplovinShowInterstitialBtn(false);
        runner.step(3);
    }

    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
};

TEST_F(AdPlacements, TheBannerIsAskedForFromLevelTwoAndShowsInTheNextScene)
{
    struct Case {
        int level;
        int bannerLoads;
    };
    // Both cases run in one world and the request count carries on, so level 1 must come first:
    // its 0 can be seen only before level 2 makes the one request.
    for (const Case& c : { Case { 1, 0 }, Case { 2, 1 } }) {
        SCOPED_TRACE(c.level);
        playLevel(c.level);
        EXPECT_EQ(mediation().loadRequests(framework::MaxAdFormat::Banner), c.bannerLoads);
    }
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.step(5);
    EXPECT_TRUE(mediation().bannerVisible()) << "loaded in the scene before, shown in this one";
    EXPECT_EQ(mediation().bannerPosition(), framework::MaxBannerPosition::TopCenter);

    // Remote values bound after the banner was made (the game asks for it before a slow fetch ends) move it.
    auto& config = *world.findObjectOfType<framework::ContainerContext>()->container().resolve<framework::AbstractAdConfig>();
    // The count is taken before the position changes. Finding it the same afterwards is what tells
    // a moved banner from one loaded again.
    const int loads = mediation().loadRequests(framework::MaxAdFormat::Banner);
    config.m_bannerPosition = framework::BannerPosition::Bottom;
    config.noteBound();
    runner.step();
    EXPECT_EQ(mediation().bannerPosition(), framework::MaxBannerPosition::BottomCenter);
    engine::GameObject* strip = world.find("BannerStrip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getComponent<engine::UiRect>()->anchorMax.y, 0.0f) << "the strip stands on the bottom edge";
    EXPECT_EQ(mediation().loadRequests(framework::MaxAdFormat::Banner), loads) << "moved, not made again";
}

TEST_F(AdPlacements, AnInterstitialAfterALossNeedsLevelFiveAndAnOpenGate)
{
    struct Case {
        int level;
        bool gateOpen;
        bool shown;
    };
    // Each refused case breaks one condition: level 4 fails with the gate open, level 5 fails with
    // it closed. Only the third case meets both.
    for (const Case& c : { Case { 4, true, false }, Case { 5, false, false }, Case { 5, true, true } }) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.gateOpen ? ", gate open" : ", gate closed"));
        playLevel(c.level);
        runner.stepSeconds(1);
        if (c.gateOpen)
            openGate();
        else
            gate().StartTimer();
        // The log is shared by the cases, so it is emptied here for the check below to see this
        // loss alone.
        log.clear();
        loseAndReplay();
        EXPECT_EQ(mediation().placardUp(), c.shown);
        EXPECT_EQ(log.contains("Ad played, ads disabled"), c.shown);
        runner.stepSeconds(3);
    }
}

// The gate is opened only before the first loss. A little over 20 of its 45 seconds can have run
// by the second, so more than 20 remain and no ad is asked for. The log is not cleared in between,
// so the count of 1 covers both losses.
TEST_F(AdPlacements, TwoLossesTwentySecondsApartAskForOneInterstitial)
{
    playLevel(8);
    runner.stepSeconds(1);
    openGate();
    loseAndReplay();
    runner.stepSeconds(20);
    playLevel(8);
    loseAndReplay();
    EXPECT_EQ(log.count("Ad played, ads disabled"), 1u);
    EXPECT_GT(gate().liveTimer, 0) << "the gate still counts down its 45 s";
}

TEST_F(AdPlacements, ATicketPaysAtOnceAndLeavesInterstitialsOpen)
{
    playLevel(8);
    world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 2;
    ASSERT_TRUE(ads().plusOneButton && ads().plusOneButton->activeSelf());
    // The reward is named first, then the watch is started. With two tickets, starting it spends
    // one and pays without a video, which leaves 1 and the scene's watched flag unset.
    ads().SetID("PlusOne");
    ads().StartAdWatch();
    runner.step();
    EXPECT_EQ(world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets, 1);
    EXPECT_FALSE(mediation().placardUp());
    EXPECT_FALSE(ads().AdsAlradyWatchedInTheScene);
    EXPECT_FALSE(ads().plusOneButton->activeSelf()) << "the extra slot was paid";
}

// A full-screen ad covers the game as a phone's does: the "+1 slot" video holds the level (its countdown,
// its springs) from the moment it shows until it is closed, and the reward comes after.
TEST_F(AdPlacements, TheExtraSlotVideoHoldsTheLevelAndItsCountdownWhileItPlays)
{
    auto script = testing_support::answeringScript();
    // The placard stays until the test closes it, so the length of the hold is the test's to
    // choose.
    script.autoClose = false;
    script.rewardedSeconds = 5;
    mediation().setScript(script);
    playLevel(12);
    world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 0;
    TimerSystem& timer = *world.find("Timer")->getComponent<TimerSystem>();
    // The countdown starts with the player's first press, which is the tap on the video's control.
    tap("PlusOnAD_Button");
    runner.stepSeconds(0.5);
    ASSERT_TRUE(world.find("RewardedPlacard"));
    ASSERT_TRUE(timer.clicked);
    // Taken half a second into the video. The comparison comes three seconds later, at 3.5 of the
    // video's 5 seconds, so it falls while the video still plays.
    const float held = timer.timer;
    const std::string shown = timer.timerText->text;
    runner.stepSeconds(3);
    EXPECT_EQ(timer.timer, held) << "the countdown waits under the video";
    EXPECT_EQ(timer.timerText->text, shown);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    // 0.5 + 3 + 2.5 makes 6 seconds, past the video's 5, before the close control is tapped.
    runner.stepSeconds(2.5);
    tap("RewardedPlacardClose");
    runner.step(3);
    EXPECT_FALSE(world.find("RewardedPlacard"));
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(world.find("MainPosition7")) << "the video paid the extra slot";
    runner.stepSeconds(2);
    // The three frames after the close add at most 0.05 s to the 2 s stepped here. From 30 the
    // timer would stand near 27.95 against an expected 28, inside the 0.1 allowed.
    EXPECT_NEAR(timer.timer, held - 2.0f, 0.1f) << "and the countdown runs on from where it stood";
}

TEST_F(AdPlacements, AVideoPaysTheRewardItWasAskedForOnceAndNothingAfterItsSceneIsGone)
{
    playLevel(8);
    world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 0;
    runner.stepSeconds(1);
    // No reward has this ID, so paying it leaves one line in the log. Counting that line counts
    // the payments.
    ads().SetID("UnknownReward");
    ads().StartAdWatch();
    // Another control while the video is up changes nothing of what the video pays.
    ads().SetID("PlusOne");
    runner.stepSeconds(2);
    EXPECT_EQ(log.count("Unknown ad reward ID: UnknownReward"), 1u);
    EXPECT_TRUE(ads().AdsAlradyWatchedInTheScene) << "a requested video blocks interstitials for the scene";

    // The scene goes while a video is up: its close comes later and pays nobody.
    mediation().setScript([] {
        auto script = testing_support::answeringScript();
        script.autoClose = false;
        return script;
    }());
    runner.stepSeconds(1);
    // The first video has left its line in the log; without this the count of 0 below could not
    // hold.
    log.clear();
    ads().SetID("UnknownReward");
    ads().StartAdWatch();
    runner.stepSeconds(0.2);
    ASSERT_TRUE(mediation().placardUp());
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.stepSeconds(2);
    ASSERT_NE(mediation().closeControl(), nullptr);
    // The placard has outlived the scene that asked for it, and its close is clicked directly.
    mediation().closeControl()->getComponent<engine::UiButton>()->click();
    runner.step(3);
    EXPECT_EQ(log.count("Unknown ad reward ID: UnknownReward"), 0u);
    // Shows that the close did reach the game, so the 0 above means a reward withheld and not a
    // click that went nowhere.
    EXPECT_TRUE(log.contains("Reward video closed"));
}

}

namespace {

TEST_F(AdPlacements, TheMenuHeartVideosPayThroughTheirPlacard)
{
    // What each control should leave behind: the hearts stored, whether the infinite period runs,
    // and the scene. The loading scene here stands for having left the menu.
    struct Case {
        const char* control;
        int hearts;
        bool infinite;
        const char* sceneAfter;
    };
    // The infinite period comes last: with it running the play control plays instead of asking.
    for (const Case& c : { Case { "GetFreeHeartInHeartPanelVideo", 1, false, content::kMainMenuScene },
             Case { "GetFreeHeartVideo", 1, false, content::kLoadingScene }, Case { "Get15MinHeartVideo", 0, true, content::kMainMenuScene } }) {
        SCOPED_TRACE(c.control);
        // Sets the hearts back to 0 and loads the menu again, so a heart won in one case does not
        // count in the next. The infinite period is not reset.
        openOutOfHearts();
        tap(c.control);
        runner.stepSeconds(0.2);
        EXPECT_TRUE(world.find("RewardedPlacard"));
        EXPECT_EQ(world.store().getInt("Hearts"), 0) << "nothing before the video's end";
        runner.stepSeconds(1.5);
        EXPECT_FALSE(world.find("RewardedPlacard"));
        EXPECT_EQ(world.store().getInt("Hearts"), c.hearts);
        EXPECT_EQ(world.store().getInt("InfinityHearts"), c.infinite ? 1 : 0);
        if (c.sceneAfter == content::kLoadingScene)
            EXPECT_NE(world.activeScene(), content::kMainMenuScene) << "a heart, then play";
        else
            EXPECT_EQ(world.activeScene(), c.sceneAfter);
    }
}

TEST_F(AdPlacements, AMenuHeartVideoThatCannotBeShownPaysNothingAndSaysWhy)
{
    openOutOfHearts(sdk::AdsMode::NoFill);
    // No ad fills, so the tap brings up the notice and no placard. Closing the notice must lead
    // back to the panel beneath it, with the hearts still 0.
    tap("GetFreeHeartVideo");
    runner.stepSeconds(1);
    EXPECT_EQ(world.store().getInt("Hearts"), 0);
    ASSERT_TRUE(world.find("NoInternet")) << "over the out-of-hearts panel";
    tap("CloseNoInternet");
    runner.step();
    EXPECT_TRUE(world.find("NoMoreHearts"));
    EXPECT_EQ(world.activeScene(), content::kMainMenuScene);
}

}

namespace {

// One run of the game's menu on a store that outlives it, as a restart of the program would find it.
struct MenuRun {
    // The world shares the store with the test, so what one run writes is there for the next after
    // this world has gone. `placardsCloseThemselves` decides whether a video ends by itself or
    // stays up until something closes it.
    explicit MenuRun(std::shared_ptr<engine::KeyValueStore> store, bool placardsCloseThemselves)
        : world(engine::WorldSettings { .store = std::move(store) })
        , runner(world, 1.0f / 60.0f)
    {
        content::registerGameScenes(world, content::gameSceneOptions(std::filesystem::path(COILIX_SOURCE_DIR) / "data"));
        auto script = testing_support::answeringScript();
        script.autoClose = placardsCloseThemselves;
        world.build([&] { testing_support::bootAds(world, script); });
        // An EXPECT, since googletest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(testing_support::succeeded(world.loadScene(content::kMainMenuScene)));
        runner.stepSeconds(1);
        world.find("TicketSystem")->getComponent<TicketSystem>()->Tickets = 0;
    }
    void tap(const char* control)
    {
        engine::GameObject* object = world.find(control);
        ASSERT_NE(object, nullptr) << control;
        glm::vec2 point;
        ASSERT_TRUE(content::screenPointOf(*object, point)) << control;
        runner.tapAt(point);
        // Two frames let a panel opened by this tap come up before the next tap looks for a
        // control on it.
        runner.step(2);
    }
    engine::World world;
    engine::HeadlessRunner runner;
};

TEST(AdRestart, AVideoCutShortByAQuitPaysNothingAndTheNextStartPaysItsOwnVideoOnce)
{
    engine::CapturingLog log;
    auto store = std::make_shared<engine::KeyValueStore>();
    content::storePlayerAtLevel(*store, 3);
    store->setInt("Hearts", 0);
    {
        // The placard does not close itself, so the video is surely unfinished when the world
        // shuts down. The braces end this run before the second begins on the same store.
        MenuRun first(store, false);
        first.tap("PlayButton");
        first.tap("GetFreeHeartInHeartPanelVideo");
        first.runner.stepSeconds(0.5);
        ASSERT_TRUE(first.world.find("RewardedPlacard")) << "the program quits half way through the video";
        first.world.shutdown();
    }
    EXPECT_EQ(store->getInt("Hearts"), 0);
    // The constructor has already run the menu for a second when the hearts are read, so a payment
    // carried over to the start would show in the check below.
    MenuRun second(store, true);
    EXPECT_EQ(store->getInt("Hearts"), 0) << "nothing of the cut video is paid at the next start";
    EXPECT_FALSE(second.world.find("RewardedPlacard"));
    second.tap("PlayButton");
    second.tap("GetFreeHeartInHeartPanelVideo");
    second.runner.stepSeconds(2);
    EXPECT_EQ(store->getInt("Hearts"), 1);
    // Five more seconds give a second payment time to arrive; the count must still be 1.
    second.runner.stepSeconds(5);
    EXPECT_EQ(store->getInt("Hearts"), 1) << "once";
}

}
