// Level progression: rewards by kind and mode, layout choice above the shipped levels, the scene after a win,
// leaving a level, and what a restart keeps.
#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "content/MainGamePlayScene.h"
#include "game/economy/EnergySystem.h"
#include "game/lives/HeartSystem.h"
#include "game/level/GamePlayLevels.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/ads/IntersitialAdController.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"
#include "game/level/gameSceneSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace {

// Plays the shipped gameplay scene without a display and checks what the level flow leaves in the
// store, the log and its own components. A test puts the player's state into the key-value store,
// loads the scene, steps the frame that completes the load, and then calls the flow directly. The
// store outlives each world, so building a new world on it stands for a restart of the game.
// Random choices follow the seed given to the world, and time passes in frames of a sixtieth of a
// second.
constexpr float kDt = 1.0f / 60.0f;

// The shipped gameplay scene's level-flow components, found again after every load of the scene.
struct FlowScene {
    engine::Ref<InsideGamePlayerPrefsSaver> saver;
    engine::Ref<MoneySystem> money;
    engine::Ref<SuperPowers> powers;
    engine::Ref<GamePlayLevels> levels;
    engine::Ref<LevelSystemGamePlay> flow;
    engine::Ref<gameSceneSystem> sceneSystem;
    engine::Ref<MoneySpawner> spawner;
    engine::Ref<EnergySystem> energy;
};

// A name the scene does not have gives null instead of a dereference, so the caller ends up with
// an empty reference that a test can check.
template<class T>
T* componentOn(engine::World& world, const char* name)
{
    engine::GameObject* object = world.find(name);
    return object ? object->getComponent<T>() : nullptr;
}

FlowScene findFlowScene(engine::World& world)
{
    FlowScene scene;
    scene.saver = componentOn<InsideGamePlayerPrefsSaver>(world, "InsideGamePlayerPrefsSaver");
    scene.money = componentOn<MoneySystem>(world, "MoneySystem");
    scene.powers = componentOn<SuperPowers>(world, "SuperPowers");
    scene.levels = componentOn<GamePlayLevels>(world, "GamePlayLevels");
    scene.flow = componentOn<LevelSystemGamePlay>(world, "LevelSystemGamePlay");
    // The scene system sits on the same object as the level flow, so the repeated name is
    // intended.
    scene.sceneSystem = componentOn<gameSceneSystem>(world, "LevelSystemGamePlay");
    scene.energy = componentOn<EnergySystem>(world, "GemsSystem");
    // The spawner is taken from the flow's own reference, not looked up by name, so the tests read
    // the very object whose coins the flow sets. Without a flow it stays empty.
    if (scene.flow)
        scene.spawner = scene.flow->moneySpawner;
    return scene;
}

// The shipped layouts without springs (the choice of layout is what matters here), leaving out `missing`.
std::shared_ptr<content::LevelLibrary> emptyLayouts(int missing = 0)
{
    auto library = std::make_shared<content::LevelLibrary>();
    for (int n = 1; n <= content::kOwnLayoutCount; ++n) {
        // Layout numbers start at 1, so the default of 0 matches none of them and the library
        // comes out complete.
        if (n == missing)
            continue;
        content::LevelLayout layout;
        layout.level = n;
        layout.timerTableSeconds = 60;
        library->setLayout(n, layout);
    }
    return library;
}

// Holds one store for the whole test and swaps worlds on top of it. Preferences written by one
// playLevel call are still there for the next, so a loop that needs a clean start has to delete
// the keys concerned.
class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override { makeWorld(); }

    // Replaces the world but keeps the store, as a restart of the game does. Another seed gives
    // another random sequence, and a nonzero missingLayout leaves that one layout out of the
    // library.
    void makeWorld(std::uint64_t seed = 1, int missingLayout = 0)
    {
        // The runner was built on a reference to the world, so it has to go before the world does.
        runner.reset();
        world.reset();
        engine::WorldSettings settings;
        settings.store = store;
        settings.seed = seed;
        world = std::make_unique<engine::World>(settings);
        runner = std::make_unique<engine::HeadlessRunner>(*world, kDt);
        content::GameSceneOptions options;
        options.levels = emptyLayouts(missingLayout);
        content::registerGameScenes(*world, options);
        // Each load of the gameplay scene makes new components, so the references are gathered
        // again here, before a test can touch the old ones. The listener must be in place before
        // the first load. A load of another scene leaves `scene` as it was.
        world->scenes().addLoadedListener([this](const std::string& name) {
            if (name == content::kMainGamePlayScene)
                scene = findFlowScene(*world);
        });
    }

    // Starts the gameplay scene of a player who is on `level` (a returning player: the first run is over).
    void playLevel(int level, std::string mode = "normal")
    {
        // The preferences are written before the load because the scene picks its level and mode
        // from the store as it starts.
        store->setInt("PlayingFirstTime", 1);
        store->setInt("FirstTimeHeartsPlaying", 1);
        store->setInt("MyLevel", level);
        store->setText("Mode", mode);
        EXPECT_TRUE(testing_support::succeeded(world->loadScene("MainGamePlay")));
        // The load takes effect at the end of a frame, so this step is what makes `scene` point at
        // the new components. The level's own first frame has not run yet when this returns.
        runner->step();
    }

    std::shared_ptr<engine::KeyValueStore> store { std::make_shared<engine::KeyValueStore>() };
    // Declared before the runner, so that destruction in reverse order also removes the runner
    // first.
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    FlowScene scene;
    // Collects messages over the whole test, across loads and worlds, until a test clears it.
    engine::CapturingLog log;
};

// The bonus text is twice the coins with a plus sign in front, so 55 coins go with "+110".
struct RewardCase {
    int level;
    const char* mode;
    bool hard;
    int coins;
    const char* rewardText;
    const char* bonusText;
};

// An ordinary level pays 50, 55 or 60 for normal, pro and expert; a hard one pays 100, 115 or 130.
// The hard amounts are values of their own and not a doubling: pro goes from 55 to 115, not 110.
TEST_F(LevelFlowTest, RewardFollowsLevelKindAndMode)
{
    const RewardCase cases[] = {
        { 1, "normal", false, 50, "50", "+100" },
        { 9, "pro", false, 55, "55", "+110" },
        { 5, "expert", false, 60, "60", "+120" }, // a multiple of 5, but hard needs a level above 9
        { 10, "expert", true, 130, "130", "+260" },
        { 15, "pro", true, 115, "115", "+230" },
        { 20, "normal", true, 100, "100", "+200" },
        { 11, "expert", false, 60, "60", "+120" },
        { 3, "", false, 50, "50", "+100" }, // never chosen: the timer stores "normal" for it
        { 105, "pro", true, 115, "115", "+230" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.mode);
        playLevel(c.level, c.mode);
        scene.flow->UpdateHowMuchGetText();
        EXPECT_EQ(store->getInt("HardLevel"), c.hard ? 1 : 0);
        EXPECT_EQ(scene.spawner->numberOfCoins, c.coins);
        EXPECT_EQ(scene.flow->howmuchgetText->text, c.rewardText);
        EXPECT_EQ(scene.flow->howmuchgetReward->text, c.bonusText);
        scene.flow->SetRewardAmountDouble();
        // Dropping the plus sign leaves the number to compare: level 15 on pro shows "+230", and
        // the spawner must then hold 230.
        EXPECT_EQ(std::to_string(scene.spawner->numberOfCoins), std::string(c.bonusText).substr(1));
    }
}

TEST_F(LevelFlowTest, UnknownModeLeavesTheRewardAlone)
{
    playLevel(7, "insane");
    // The expected amount comes from a default-built spawner, so the check follows that default if
    // it changes.
    EXPECT_EQ(scene.spawner->numberOfCoins, MoneySpawner().numberOfCoins) << "as the scene built it";
    // Modes are matched with their case: "Normal" is not "normal" and yields no reward.
    EXPECT_FALSE(LevelSystemGamePlay::rewardFor(false, "Normal"));
}

// The shipped count N (a multiple of 5): N + 5 takes hard layout 40, N + 10 takes 45, and after the last
// hard layout (N itself) the cycle starts again at 40.
TEST_F(LevelFlowTest, HardLevelsAboveTheShippedOnesCycleThroughTheHardLayouts)
{
    constexpr int n = content::kOwnLayoutCount;
    // Counts the layouts 40, 45 and so on up to N. If N were 100, this would give (100 - 40) / 5 +
    // 1 = 13.
    constexpr int hardLayouts = (n - 40) / 5 + 1;
    // The cases cover the start of the cycle, its last layout and the wrap, over two full rounds.
    // With N at 100, level 165 would take layout 100 and level 170 would be back at 40.
    const std::pair<int, int> cases[] = { { n + 5, 40 }, { n + 10, 45 }, { n + 5 * hardLayouts, n }, { n + 5 * hardLayouts + 5, 40 },
        { n + 10 * hardLayouts, n }, { n + 10 * hardLayouts + 5, 40 }, { n + 10 * hardLayouts + 10, 45 } };
    for (auto [level, layout] : cases) {
        SCOPED_TRACE(level);
        // Each case starts without a saved choice, so the layout has to follow from the level
        // number and not from the case before.
        store->deleteKey("SavedHardLevel");
        playLevel(level);
        EXPECT_EQ(scene.levels->chosenLayout, layout);
        ASSERT_TRUE(scene.levels->placedLayout);
        // A placed layout carries its own name plus "(Clone)", which proves that the board matches
        // the number chosen, not just that the number was recorded.
        EXPECT_EQ(scene.levels->placedLayout->name(), "Level" + std::to_string(layout) + "(Clone)");
        // The fallback of -1 cannot be a layout number, so a key that was never written fails the
        // check.
        EXPECT_EQ(store->getInt("SavedHardLevel", -1), layout);
    }
}

TEST_F(LevelFlowTest, ShippedLevelsPlayTheirOwnLayout)
{
    // Includes the last two shipped levels, where a layout of one's own is about to end, and 40,
    // which is also where the hard cycle starts. No choice may be saved for any of them.
    for (int level : { 1, 40, 99, 100, content::kOwnLayoutCount - 1, content::kOwnLayoutCount }) {
        SCOPED_TRACE(level);
        playLevel(level);
        EXPECT_EQ(scene.levels->chosenLayout, level);
        EXPECT_FALSE(store->hasKey("SavedHardLevel"));
        EXPECT_FALSE(store->hasKey("SavedRandomLevel"));
    }
}

// The ribbon of a player past level 100 is the scene's, whatever the count of levels with a layout of their own.
TEST_F(LevelFlowTest, TheRibbonPastLevelOneHundredShowsFromLevelOneHundredAndOne)
{
    // Levels 100 and 101 sit on either side of the switch.
    const std::pair<int, bool> cases[] = { { 1, false }, { 100, false }, { 101, true }, { content::kOwnLayoutCount, true },
        { content::kOwnLayoutCount + 3, true } };
    for (auto [level, shown] : cases) {
        SCOPED_TRACE(level);
        playLevel(level);
        engine::GameObject* ribbon = scene.levels->PanelForLevelsafter100lvl.get();
        ASSERT_TRUE(ribbon);
        EXPECT_EQ(ribbon->name(), "PanelForLevelsafter100lvl");
        EXPECT_EQ(ribbon->activeInHierarchy(), shown);
    }
}

TEST_F(LevelFlowTest, RandomLayoutAboveTheShippedOnesIsKeptAcrossRetriesAndRestartsUntilWon)
{
    // N is a multiple of 5, so N + 3 is not, and the level draws a random layout instead of taking
    // one from the hard cycle.
    constexpr int level = content::kOwnLayoutCount + 3;
    playLevel(level);
    const int first = scene.levels->chosenLayout;
    // The draw runs from 41 to N - 1 and skips multiples of 5, which belong to the hard levels.
    EXPECT_GE(first, 41);
    EXPECT_LT(first, content::kOwnLayoutCount);
    EXPECT_NE(first % 5, 0);
    EXPECT_EQ(store->getInt("SavedRandomLevel", -1), first);

    // New seeds would soon draw something else, so getting the first layout four times over shows
    // that the saved choice is used.
    for (std::uint64_t seed : { 2u, 3u, 4u, 5u }) {
        // A restart of the game: another World (and another random sequence) on the same store.
        makeWorld(seed);
        playLevel(level);
        EXPECT_EQ(scene.levels->chosenLayout, first);
        // A retry within the run.
        ASSERT_TRUE(testing_support::succeeded(world->loadScene("MainGamePlay")));
        runner->step();
        EXPECT_EQ(scene.levels->chosenLayout, first);
    }

    // Winning drops the saved choice at once, before the next scene has loaded.
    scene.flow->NextLevel();
    EXPECT_FALSE(store->hasKey("SavedRandomLevel"));
    // The next level draws its own layout when its scene starts.
    runner->step();
    // N + 4 is not a multiple of 5 either, so its draw is saved under the same key as before.
    EXPECT_EQ(scene.levels->LEVELS, level + 1);
    EXPECT_EQ(store->getInt("SavedRandomLevel", -1), scene.levels->chosenLayout);
}

TEST_F(LevelFlowTest, RandomLayoutsNeverPickAHardLayout)
{
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        makeWorld(seed);
        // The store is shared by all forty worlds; without this the first draw would be reused for
        // every seed.
        store->deleteKey("SavedRandomLevel");
        playLevel(content::kOwnLayoutCount + 1);
        const int layout = scene.levels->chosenLayout;
        EXPECT_TRUE(layout >= 41 && layout < content::kOwnLayoutCount && layout % 5 != 0) << layout;
        // A set keeps distinct layouts only, so its size tells how widely the forty draws spread.
        seen.insert(layout);
    }
    // Drawn from the whole shipped set, not from the first hundred only.
    EXPECT_GT(seen.size(), 20u);
}

TEST_F(LevelFlowTest, MissingLayoutIsReportedNotGuessed)
{
    // Only layout 5 is left out, so level 1 still has a board for the second half of the test.
    makeWorld(1, 5);
    playLevel(5);
    EXPECT_FALSE(scene.levels->placedLayout);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Level 5 has no layout 5: no layout was given for it"));
    // Clears the expected error, so that the count of zero at the end covers the second load
    // alone.
    log.clear();
    // A level 0 would place no board and say nothing (a soft lock): the store mends it to level 1, and says so.
    playLevel(0);
    EXPECT_TRUE(scene.levels->placedLayout);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Preference \"MyLevel\" set to 0, outside 1 to 100000; using 1"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

struct AfterWinCase {
    int level;
    const char* scene;
};

TEST_F(LevelFlowTest, SceneAfterAWin)
{
    const AfterWinCase cases[] = {
        { 1, "MainGamePlay" }, { 4, "MainGamePlay" }, { 5, "MainMenu" }, { 6, "MainMenu" }, { 7, "MainGamePlay" },
        { 13, "MainGamePlay" }, { 14, "MainMenu" }, { 97, "MainMenu" }, { 98, "MainGamePlay" }, { 111, "MainMenu" },
        { 112, "MainGamePlay" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        playLevel(c.level);
        runner->step(); // the level's first frame: its start events count this attempt
        store->setInt("SameLevelPlaying_times", 3);
        // Read before the win, because NextLevel adds the bonus and the scene holding this
        // component may be gone a frame later.
        const float coins = scene.money->Money;
        scene.flow->NextLevel();
        // The load waits for the end of the frame; the steps after it have run already.
        EXPECT_EQ(store->getInt("MyLevel"), c.level + 1);
        runner->step();
        EXPECT_EQ(world->activeScene(), c.scene);
        // Checked again after the load: the scene that follows must not raise the level a second
        // time.
        EXPECT_EQ(store->getInt("MyLevel"), c.level + 1);
        EXPECT_EQ(store->getFloat("Money"), coins + content::kBonusAfterWin);
        // The win reset the count; a gameplay scene that follows has started and counted its first attempt.
        EXPECT_EQ(store->getInt("SameLevelPlaying_times"), std::string_view(c.scene) == "MainGamePlay" ? 1 : 0);
    }
}

TEST_F(LevelFlowTest, EnergyStageReachedSendsTheWinnerToTheMenu)
{
    store->setInt("Event2isLive", 1);
    store->setInt("WhichTime", 0);
    store->setInt("Energy", 25);
    // Without the event, a win on level 13 leads straight to the next level, as the table in
    // SceneAfterAWin shows, so landing in the menu here comes from the energy.
    playLevel(13);
    scene.flow->NextLevel();
    runner->step();
    EXPECT_EQ(world->activeScene(), "MainMenu");
    EXPECT_TRUE(log.contains("AAAAAAAAAAAitsenergyover"));

    // With 5 instead of 25 the stage is not reached, and the winner goes on playing.
    store->setInt("Energy", 5);
    playLevel(15);
    scene.flow->NextLevel();
    runner->step();
    EXPECT_EQ(world->activeScene(), "MainGamePlay");
    EXPECT_TRUE(log.contains("NOOOOOOOOOOOOOitsenergyover"));
}

// Hearts are carried from one part to the next through the store: 3, then 2, then 1. Leaving level
// 3 leads back into gameplay and leaving level 6 leads to the menu, but both cost a heart.
TEST_F(LevelFlowTest, LeavingALevelCostsAHeartUnlessHeartsAreInfinite)
{
    store->setInt("Hearts", 3);
    playLevel(3);
    scene.sceneSystem->BackMainMenu();
    runner->step();
    EXPECT_EQ(world->activeScene(), "MainGamePlay");
    EXPECT_EQ(store->getInt("Hearts"), 2);
    EXPECT_EQ(store->getInt("MyLevel"), 3);

    playLevel(6);
    scene.sceneSystem->BackMainMenu();
    runner->step();
    EXPECT_EQ(world->activeScene(), "MainMenu");
    EXPECT_EQ(store->getInt("Hearts"), 1);

    playLevel(8);
    // A period granted in the level, as an in-level offer grants it.
    world->findObjectOfType<HeartSystem>()->GetInvisibleHeart(300);
    scene.sceneSystem->BackMainMenu();
    runner->step();
    EXPECT_EQ(store->getInt("Hearts"), 1);

    // The infinite period has to go first; otherwise it would protect the count, and the floor at
    // 0 would not be tested.
    store->deleteKey("HeartInfinityTimer");
    store->setInt("Hearts", 0);
    playLevel(8);
    scene.sceneSystem->BackMainMenu();
    runner->step();
    EXPECT_EQ(store->getInt("Hearts"), 0);
}

TEST_F(LevelFlowTest, FirstLevelPastTheTutorialOpensTheInterstitialGateOnce)
{
    playLevel(4);
    auto* gate = IntersitialAdController::Instance(*world);
    // The pointer is used through the rest of the test, so a missing gate has to stop it here.
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->adsEnabled);
    EXPECT_EQ(store->getInt("ImPlayingFirstTime!"), 0);

    playLevel(5);
    EXPECT_EQ(IntersitialAdController::Instance(*world), gate); // kept across the load, not made again
    EXPECT_TRUE(gate->adsEnabled);
    EXPECT_EQ(gate->liveTimer, 0);
    EXPECT_EQ(store->getInt("ImPlayingFirstTime!"), 1);

    gate->playAd();
    EXPECT_FALSE(gate->adsEnabled);
    EXPECT_TRUE(log.contains("Ad played, ads disabled"));
    playLevel(6);
    EXPECT_FALSE(gate->adsEnabled); // only the first time
    // The wait after an ad is over within these 45.1 seconds of frames, and the gate opens again
    // without another load.
    runner->stepSeconds(45.1);
    EXPECT_TRUE(gate->adsEnabled);
    EXPECT_TRUE(log.contains("Ads enabled"));
}

TEST_F(LevelFlowTest, DoubleRewardAddsTheBonusOnTopOnce)
{
    playLevel(8);
    // Neither value can be -1 in a real report, so a callback that never ran shows up in the
    // checks below.
    int analyticsCoins = -1;
    int analyticsAttempts = -1;
    // Takes the place of the analytics call and records its arguments. It captures locals by
    // reference, which holds because the flow is called while they are in scope.
    engine::set(*scene.flow, &LevelSystemGamePlay::sendAnalytics, [&](int coins, int attempts) {
        analyticsCoins = coins;
        analyticsAttempts = attempts;
    });
    store->setInt("SameLevelPlaying_times", 2);
    scene.flow->GetDoubleMoney();
    // Level 8 on normal pays 50, doubled to 100. The report below carries the bonus alone, not
    // this total.
    EXPECT_EQ(scene.spawner->numberOfCoins, 100);
    // With the button hidden the player cannot ask for the double a second time.
    EXPECT_FALSE(scene.flow->moneyADButton->activeSelf());
    EXPECT_EQ(analyticsCoins, static_cast<int>(content::kBonusAfterWin));
    EXPECT_EQ(analyticsAttempts, 2);
}

TEST_F(LevelFlowTest, RestartKeepsLevelAndBoosters)
{
    playLevel(12);
    scene.powers->restoreCount(SuperPowers::Booster::Punch, 4);
    scene.powers->restoreCount(SuperPowers::Booster::Key, 2);
    // An empty booster has to come back as 0 and not be refilled with the first-run amount.
    scene.powers->restoreCount(SuperPowers::Booster::Timer, 0);
    scene.flow->NextLevel();
    runner->step();
    // Ends the run as quitting does, while the world still exists; makeWorld then drops it.
    world->shutdown();

    makeWorld(9);
    // Loaded directly, since playLevel would write the level itself and hide whether 13 was kept.
    ASSERT_TRUE(testing_support::succeeded(world->loadScene("MainGamePlay")));
    runner->step();
    EXPECT_EQ(scene.flow->MyLevel, 13);
    EXPECT_EQ(scene.levels->LEVELS, 13);
    EXPECT_EQ(scene.powers->PunchPowerCounts(), 4);
    EXPECT_EQ(scene.powers->KeyCounts(), 2);
    EXPECT_EQ(scene.powers->WatchCounts(), 0);
}

TEST_F(LevelFlowTest, FreshInstallStartsOnLevelOneWithTheFirstRunBoosters)
{
    // No preferences are set beforehand: the empty store is the fresh install.
    ASSERT_TRUE(testing_support::succeeded(world->loadScene("MainGamePlay")));
    runner->step();
    EXPECT_EQ(scene.flow->MyLevel, 1);
    EXPECT_EQ(scene.levels->chosenLayout, 1);
    EXPECT_EQ(store->getInt("PunchPowerCounts"), FirstRunValues::PunchPowerCounts);
    EXPECT_EQ(store->getInt("MyLevel"), 1);
}

}
