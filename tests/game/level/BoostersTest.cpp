// Boosters and in-level purchases: unlocks by level, the punch, key and timer, the booster bar's labels,
// packs bought with coins, and the continue after a loss (its price, the row clearing, the camera).
#include "support/SpringTestBoard.h"

#include "content/AutoplayBot.h"
#include "content/GameScenes.h"
#include "content/LevelJson.h"
#include "content/LevelTemplates.h"
#include "content/MainGamePlayScene.h"

#include "game/row/AddpLUSoNE.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/level/SuperPowers.h"
#include "game/springs/TapThis.h"
#include "game/level/TimerSystem.h"

#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using testing_support::SpringTestBoard;

// Builds the shipped gameplay scene in memory and steps it without a window. build() must run
// first in each test: it fills the board and the references to the boosters, the purchases and the
// coins, which the tests then drive directly.
class Boosters : public ::testing::Test {
protected:
    // Frames last a sixtieth of a second, so 180 frames are three seconds and a wait of 0.12
    // seconds is about seven frames.
    Boosters()
        : runner(world, 1.0f / 60.0f)
    {
    }

    // The shipped gameplay scene at `level` for a player with the first-run balances, playing `layout` (by
    // default one without springs, so that `extra` can lay its own), with `extra` built in the same pass.
    void build(int level, const std::function<void()>& extra = {}, std::optional<content::LevelLayout> layout = {})
    {
        // Stored before the scene is built, because the scene takes the player's level from the
        // store.
        content::storePlayerAtLevel(world.store(), level);
        if (!layout) {
            layout.emplace();
            layout->level = level;
            layout->timerTableSeconds = 100;
        }
        // The library holds this one layout only, so the test does not depend on the level files
        // that ship.
        auto library = std::make_shared<content::LevelLibrary>();
        library->setLayout(level, *layout);
        content::GameSceneOptions options;
        options.levels = library;
        // `extra` runs last in the pass, when the board and the references are set but no frame
        // has gone by. It can therefore change state that the first frame will see.
        world.build([&] {
            const auto built = content::buildMainGamePlay(world, options);
            ASSERT_TRUE(built.ok()) << built.error();
            // emplace replaces the board of an earlier build, which the unlock test needs, as it
            // builds the scene once per case.
            board.emplace(world, content::findBoard(world));
            powers = world.find("SuperPowers")->getComponent<SuperPowers>();
            shop = world.find("BuyGamePlaySystem")->getComponent<BuyGamePlaySystem>();
            coins = world.find("MoneySystem")->getComponent<MoneySystem>();
            if (extra)
                extra();
        });
        // Two frames let the new components start and update before a test looks at them.
        runner.step(2);
    }

    // Call this from the `extra` of build(): the board exists by then and the spring becomes part
    // of the same pass. Springs with different x stand side by side.
    SpringController& fieldSpring(ColorOption color, float x) { return board->addSpring(color, { x, 0, 1 }, { x, 0, -1 }); }

    // Taps a spring and waits up to three seconds until it has a slot and has stopped moving. The
    // frame after that lets the other components react to the landing.
    void land(SpringController& spring)
    {
        ASSERT_TRUE(SpringTestBoard::tap(runner, spring));
        ASSERT_TRUE(runner.stepUntil([&] { return spring.alreadytaken() && !spring.movespring3(); }, 180));
        runner.step();
    }

    TimerSystem& timer() { return *board->timer; }

    // Declared before the runner, which is constructed from it; members are constructed in the
    // order of their declaration.
    engine::World world;
    engine::HeadlessRunner runner;
    std::optional<SpringTestBoard> board;
    engine::Ref<SuperPowers> powers;
    engine::Ref<BuyGamePlaySystem> shop;
    engine::Ref<MoneySystem> coins;
    engine::CapturingLog log;
};

struct UnlockCase {
    int level;
    // Whether the notice was already given on an earlier visit. There is no such field for the
    // timer, whose key is reset to 0 for each case.
    bool punchShownBefore;
    bool keyShownBefore;
    // In this array and the next the order is punch, key, timer.
    bool locked[3];
    bool announced[3];
};

TEST_F(Boosters, UnlockByLevelAnnouncedOnce)
{
    // The boosters open at levels 6, 11 and 16. Level 7 with the punch already seen stays silent,
    // while level 40 with nothing seen announces all three at once.
    const UnlockCase cases[] = {
        { 5, false, false, { true, true, true }, { false, false, false } },
        { 6, false, false, { false, true, true }, { true, false, false } },
        { 7, true, false, { false, true, true }, { false, false, false } },
        { 10, true, false, { false, true, true }, { false, false, false } },
        { 11, true, false, { false, false, true }, { false, true, false } },
        { 16, true, true, { false, false, false }, { false, false, true } },
        { 40, false, false, { false, false, false }, { true, true, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The loop runs over a copy of the list, because destroying objects can change the list of
        // roots itself.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(world.roots()))
            world.destroy(*root);
        // The frame lets the destruction finish, so the lookups by name in the next build cannot
        // find the old scene.
        runner.step();
        // The store outlives the destroyed objects, so the keys left by the previous case have to
        // be overwritten.
        world.store().setInt("UnlockedPunch", c.punchShownBefore ? 1 : 0);
        world.store().setInt("UnlockedKey", c.keyShownBefore ? 1 : 0);
        world.store().setInt("UnlockedTimer", 0);
        // The timer is blocked before the first frame, since the announcement comes during the two
        // frames that build() steps. Set afterwards, it would stay blocked in each case.
        build(c.level, [&] {
            // An announcement releases a blocked timer.
            board->timer->TimesOver = true;
        });
        const engine::Ref<engine::GameObject> announces[] = { powers->MiniAnnounce1, powers->MiniAnnounce2, powers->MiniAnnounce3 };
        const engine::Ref<engine::GameObject> unlocked[] = { powers->UnlockedPunch, powers->UnlockedKey, powers->UnlockedTimer };
        const char* keys[] = { "UnlockedPunch", "UnlockedKey", "UnlockedTimer" };
        bool anyAnnounce = false;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(powers->Locks[i]->activeSelf(), c.locked[i]) << i;
            EXPECT_EQ(announces[i]->activeSelf(), c.announced[i]) << i;
            EXPECT_EQ(unlocked[i]->activeSelf(), c.announced[i]) << i;
            // An unlocked booster has its key at 1 in either case: seen before, or announced and
            // stored just now.
            EXPECT_EQ(world.store().getInt(keys[i]), c.locked[i] ? 0 : 1) << i;
            anyAnnounce = anyAnnounce || c.announced[i];
        }
        EXPECT_EQ(world.find("UnlockedSomething")->getComponent<engine::AudioSource>()->playCount() > 0, anyAnnounce);
        // Without an announcement nothing releases the timer, so the flag set above must still be
        // there.
        EXPECT_EQ(timer().TimesOver, !anyAnnounce);
        // The notice has its moment, not the whole level; the tile's "NEW" stays.
        runner.stepSeconds(4.0);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(announces[i]->activeSelf()) << i << " still announced after 4 s";
            EXPECT_EQ(unlocked[i]->activeSelf(), c.announced[i]) << i;
        }
    }
}

TEST_F(Boosters, PunchArmsEveryTapTargetOnceAndClearsTheTappedColour)
{
    SpringController* red = nullptr;
    SpringController* blue = nullptr;
    // Level 8 lies past the punch's unlock at 6. The two colours stand apart, so it can be seen
    // which one the punch takes.
    build(8, [&] {
        red = &fieldSpring(ColorOption::Red, -2);
        blue = &fieldSpring(ColorOption::Blue, 2);
    });
    // The count is set by hand so that the result does not depend on the starting balance: 2 less
    // the one spent leaves 1.
    powers->restoreCount(SuperPowers::Booster::Punch, 2);
    // Stopped on purpose, so that the check below shows the punch starting the clock again.
    timer().stoptimer = true;
    powers->StartToPunch();
    EXPECT_EQ(powers->PunchPowerCounts(), 1);
    EXPECT_FALSE(powers->PunchButton->interactable);
    EXPECT_TRUE(powers->PunchPng->activeSelf());
    EXPECT_FALSE(powers->MoneyStats->activeSelf());
    EXPECT_FALSE(timer().stoptimer);
    // Arming is a flag on each tap target, so a spring of any colour can take the punch.
    auto targets = world.findObjectsOfType<TapThis>();
    ASSERT_FALSE(targets.empty());
    for (TapThis* target : targets)
        EXPECT_TRUE(target->SuperGloveTap());

    auto* gameManager = board->gameManager.get();
    const int before = gameManager->Merged;
    const auto tapped = SpringTestBoard::tap(runner, *red);
    ASSERT_TRUE(tapped) << tapped.error();
    runner.stepSeconds(2.0);
    // A punched spring counts as merged by itself, without a trio. There is one red spring, so the
    // count rises by one.
    EXPECT_EQ(gameManager->Merged, before + 1);
    // The targets are looked up again, as the one on the punched spring may be gone by now.
    for (TapThis* target : world.findObjectsOfType<TapThis>())
        EXPECT_FALSE(target->SuperGloveTap());
    EXPECT_FALSE(blue->alreadytaken());
    EXPECT_FALSE(powers->PunchPng->activeSelf()) << "the glove stays on the board after its punch";
}

TEST_F(Boosters, KeyRevealsTheSeventhSlotAndEmptiesItsLabelsUntilTheLevelEnds)
{
    build(12);
    powers->restoreCount(SuperPowers::Booster::Key, 2);
    powers->OpenPlusOnePlace();
    EXPECT_EQ(powers->KeyCounts(), 1);
    EXPECT_TRUE(powers->usedKey());
    EXPECT_FALSE(powers->KeyButton->interactable);
    EXPECT_FALSE(powers->PlusOnAD_Button->activeSelf());
    EXPECT_EQ(world.find("KeySoundFx")->getComponent<engine::AudioSource>()->playCount(), 1u);
    // The labels are refreshed every half second, so 0.6 seconds is sure to include a refresh.
    runner.stepSeconds(0.6);
    EXPECT_EQ(powers->textsOfKeysCount[0]->text, "");
    // Only the key's labels are emptied; the punch label must still show its count.
    EXPECT_EQ(powers->textsOfPowerPunchCount[0]->text, std::to_string(powers->PunchPowerCounts()));
    // The row has grown from six slots to seven, and the manager and the slot control must agree
    // on it.
    EXPECT_EQ(board->gameManager->slotsLeft, 7);
    EXPECT_EQ(board->slotControl->slots.size(), 7u);
}

TEST_F(Boosters, KeyFromAVideoSpendsNoKeyAndKeepsItsButton)
{
    build(12);
    // With no keys in hand, only the way through a video can open the slot, and the count must not
    // drop below zero.
    powers->restoreCount(SuperPowers::Booster::Key, 0);
    powers->OpenPlusOneAD();
    EXPECT_EQ(powers->KeyCounts(), 0);
    // This differs from the paid key above, which hides the button.
    EXPECT_TRUE(powers->PlusOnAD_Button->activeSelf());
    EXPECT_TRUE(powers->usedKey());
    runner.stepSeconds(0.3);
    EXPECT_EQ(board->gameManager->slotsLeft, 7);
}

TEST_F(Boosters, TwoTimersAddTwentySecondsAndStayUsable)
{
    build(20);
    powers->restoreCount(SuperPowers::Booster::Timer, 3);
    // 9.5 and twice 10 make 29.5. No frame is stepped between the calls and the check, so the
    // countdown takes nothing off.
    engine::set(timer(), &TimerSystem::timer, 9.5f);
    timer().TimesOver = true;
    powers->OpenWatchPlus();
    powers->OpenWatchPlus();
    EXPECT_FLOAT_EQ(timer().timer, 29.5f);
    EXPECT_EQ(powers->WatchCounts(), 1);
    EXPECT_FALSE(timer().TimesOver);
    EXPECT_EQ(world.find("TimerSoundFx")->getComponent<engine::AudioSource>()->playCount(), 2u);
}

TEST_F(Boosters, BarLabelsFollowTheCountsEveryHalfSecond)
{
    build(1);
    runner.step();
    EXPECT_FALSE(powers->SkillsBar->activeSelf()); // level 1 has no booster bar
    // The level is raised in the running scene, without a new build, so the bar has to appear at
    // the next refresh.
    powers->levelSystemGamePlay->MyLevel = 2;
    powers->restoreCount(SuperPowers::Booster::Punch, 0);
    powers->restoreCount(SuperPowers::Booster::Timer, 4);
    runner.stepSeconds(0.25);
    // Together with the wait before it this makes 0.55 seconds, just past one refresh.
    runner.stepSeconds(0.3);
    EXPECT_TRUE(powers->SkillsBar->activeSelf());
    EXPECT_EQ(powers->textsOfPowerPunchCount[0]->text, "0");
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "4");
    EXPECT_TRUE(powers->NoPunchLeft->activeSelf());
    EXPECT_FALSE(powers->IhavePunchs->activeSelf());
    EXPECT_TRUE(powers->IhaveWatchs->activeSelf());
    EXPECT_FALSE(powers->NoWatchsLeft->activeSelf());
    // Between refreshes the labels stay as written.
    powers->restoreCount(SuperPowers::Booster::Timer, 7);
    // One frame is far less than the half second, so the new count of 7 must not show yet.
    runner.step();
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "4");
    runner.stepSeconds(0.5);
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "7");
}

struct PackCase {
    float money;
    // A pointer to the purchase method lets one loop run the three kinds of pack.
    void (BuyGamePlaySystem::*buy)();
    SuperPowers::Booster booster;
    float price;
    bool bought;
};

TEST_F(Boosters, PacksAreBoughtWithCoinsOrOpenTheMoneyPanel)
{
    // 300 for a pack of 300 is just enough and 299 is one short, so the exact price must be
    // accepted.
    const PackCase cases[] = {
        { 300, &BuyGamePlaySystem::BuyPunchPack, SuperPowers::Booster::Punch, 300, true },
        { 299, &BuyGamePlaySystem::BuyPunchPack, SuperPowers::Booster::Punch, 300, false },
        { 1000, &BuyGamePlaySystem::BuyKeyPack, SuperPowers::Booster::Key, 250, true },
        { 0, &BuyGamePlaySystem::BuyKeyPack, SuperPowers::Booster::Key, 250, false },
        { 200, &BuyGamePlaySystem::BuyWatchPack, SuperPowers::Booster::Timer, 200, true },
        { 150, &BuyGamePlaySystem::BuyWatchPack, SuperPowers::Booster::Timer, 200, false },
    };
    // The scene is built once for the six cases. That is why the panel is closed, the coins are
    // set and the count is read anew in each round.
    build(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        shop->MoneyPanel->setActive(false);
        coins->Money = c.money;
        const int before = powers->count(c.booster);
        ((*shop).*c.buy)();
        // A pack holds three boosters. Counting from `before` lets the packs bought in earlier
        // rounds add up without harm.
        EXPECT_EQ(powers->count(c.booster), before + (c.bought ? 3 : 0));
        EXPECT_FLOAT_EQ(coins->Money, c.bought ? c.money - c.price : c.money);
        EXPECT_EQ(shop->MoneyPanel->activeSelf(), !c.bought);
    }
}

TEST_F(Boosters, PriceLabelsShowTheCurrentPrice)
{
    build(20);
    EXPECT_EQ(shop->continuePrice_text->text, "100");
    // Half a coin shows how the label is written: decimals appear when there are any, and 100
    // stands without them.
    engine::set(*shop, &BuyGamePlaySystem::continuePrice, 12.5f);
    runner.stepSeconds(0.25);
    EXPECT_EQ(shop->continuePrice_text->text, "12.5");
}

// Adds a lost level to the fixture. `spawners` and `springs` are filled in the order of the taps,
// so the same index in both belongs together and also follows the slots from the left.
class Continue : public Boosters {
protected:
    // A level 3 of three colours (tests/fixtures/levels/continue.json); two purple springs and a red one tapped
    // into the row, then lost (the loss panel up, the time run out).
    void lose()
    {
        const auto path = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/continue.json";
        const auto read = content::parseLevelLayout(content::readLevelText(path).value(), path.string(), 3);
        ASSERT_TRUE(read.ok());
        build(3, {}, *read.layout);
        // Spawners 2 and 1 give the purple springs and 3 the red one. Two and one of a colour make
        // no trio, so the three stay in the row.
        for (int index : { 2, 1, 3 }) {
            SpawnSpring& spawner = *world.find("SpringSpawner" + std::to_string(index))->getComponent<SpawnSpring>();
            spawners.push_back(&spawner);
            // Waits up to four seconds for a spring that is ready; one still being brought out is
            // not tapped.
            ASSERT_TRUE(runner.stepUntil([&] { return spawner.spring() && !spawner.spawned(); }, 240)) << index;
            runner.stepSeconds(0.3);
            SpringController& spring = *spawner.spring()->getComponent<SpringController>();
            springs.push_back(&spring);
            land(spring);
        }
        ASSERT_EQ(board->slot(1).usedByColor, "Purple");
        ASSERT_EQ(board->slot(3).usedByColor, "Red");
        // The loss is set by hand instead of letting the clock run down, field by field as the
        // continue has to undo it.
        board->gameManager->failedOnce = true;
        engine::set(timer(), &TimerSystem::timer, 0);
        timer().TimesOver = true;
        timer().stoptimer = true;
        timer().clicked = false;
    }

    std::vector<SpawnSpring*> spawners;
    std::vector<SpringController*> springs;
};

TEST_F(Continue, WithCoinsSendsTheRowBackToItsSpawnersAndDoublesThePrice)
{
    lose();
    coins->Money = 350;
    const float cameraZ = shop->CameraT->transform().position().z;
    const int inPlay = board->gameManager->HowMuchToMerge;
    // The numbers waiting in the spawners are taken before the purchase, as the springs go back in
    // the same call.
    std::vector<int> waiting;
    for (SpawnSpring* spawner : spawners)
        waiting.push_back(spawner->HowMuchSprings());

    shop->BuyContinue();
    // The row is cleared at once: each spring leaves play and is the next its own spawner brings out.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(board->slot(n).used) << n;
        EXPECT_FALSE(board->slot(n).placed) << n;
        EXPECT_FALSE(board->slot(n).whoUsingIt) << n;
        EXPECT_EQ(board->slot(n).usedByColor, "") << n;
    }
    const char* colours[] = { "Purple", "Purple", "Red" };
    for (std::size_t i = 0; i < spawners.size(); ++i) {
        EXPECT_TRUE(springs[i]->gameObject().isDestroying()) << i;
        EXPECT_EQ(spawners[i]->HowMuchSprings(), waiting[i] + 1) << i;
        EXPECT_EQ(spawners[i]->SpringColors().back(), colours[i]) << i;
    }
    // The three springs leave the count now and are counted again when their spawners bring them
    // out, which keeps the level's total right.
    EXPECT_EQ(board->gameManager->HowMuchToMerge, inPlay - 3);
    EXPECT_TRUE(shop->ArenaBack->activeSelf());
    // The coins are still untouched when the call returns; the charge comes in the frames that
    // follow.
    EXPECT_FLOAT_EQ(coins->Money, 350);

    runner.stepSeconds(0.12);
    // 350 less the first price of 100 leaves 250, and the next price is 200.
    EXPECT_FLOAT_EQ(coins->Money, 250);
    EXPECT_FLOAT_EQ(shop->continuePrice, 200);
    EXPECT_FALSE(board->gameManager->failedOnce);
    EXPECT_FALSE(shop->GameOverScreen->activeSelf());
    EXPECT_FALSE(shop->DisplayMoney->activeSelf());
    EXPECT_TRUE(timer().clicked);
    EXPECT_FALSE(timer().TimesOver);
    EXPECT_FALSE(timer().stoptimer);
    // The clock is set to 20 seconds and already runs during the short wait, so a little less is
    // allowed, but not more.
    EXPECT_GT(timer().timer, 19.8f);
    EXPECT_LE(timer().timer, 20.0f);
    EXPECT_NEAR(shop->CameraT->transform().position().z, cameraZ - 1.6f, 1e-4f);

    // The second continue costs double, and the camera stays where it went.
    shop->GameOverScreen->setActive(true);
    shop->BuyContinue();
    runner.stepSeconds(0.12);
    // 250 less 200 leaves 50, and the price goes from 200 to 400. The camera is compared with its
    // first position, so a second move would show as 3.2.
    EXPECT_FLOAT_EQ(coins->Money, 50);
    EXPECT_FLOAT_EQ(shop->continuePrice, 400);
    EXPECT_NEAR(shop->CameraT->transform().position().z, cameraZ - 1.6f, 1e-4f);

    // The third is out of reach: only the money panel opens.
    shop->GameOverScreen->setActive(true);
    shop->BuyContinue();
    // With 50 coins against a price of 400, neither the balance nor the price may change.
    runner.stepSeconds(0.12);
    EXPECT_TRUE(shop->MoneyPanel->activeSelf());
    EXPECT_TRUE(shop->GameOverScreen->activeSelf());
    EXPECT_FLOAT_EQ(coins->Money, 50);
    EXPECT_FLOAT_EQ(shop->continuePrice, 400);
}

TEST_F(Continue, AfterAContinueEverySpringCanStillBeClearedAndTheLevelIsWon)
{
    lose();
    // The coins are not set here, so the starting balance has to cover the first price of 100.
    shop->BuyContinue();
    runner.stepSeconds(0.12);
    content::AutoplayBot bot(runner);
    // The limit is 3600 frames, one minute of play, with the bot acting on each tenth frame as in
    // a normal game.
    const bool won = runner.stepUntil([&] {
        if (world.time().frameCount() % 10 == 0)
            bot.act();
        return board->gameManager->won();
    }, 60 * 60);
    EXPECT_TRUE(won) << "cleared " << board->gameManager->Merged << " of " << board->gameManager->HowMuchToMerge;
    EXPECT_EQ(board->gameManager->Merged, 9);
    // The three springs sent back were taken off the count and added again: without the first step
    // the total would end at 12 and the level could not be won with 9.
    EXPECT_EQ(board->gameManager->HowMuchToMerge, 9) << "each spring of the level counted once";
}

TEST_F(Continue, WithAVideoIsFreeGivesFifteenSecondsAndStillDoublesThePrice)
{
    lose();
    // 30 coins would not pay the price of 100, so a continue that goes through must have been
    // free.
    coins->Money = 30;
    shop->removeSelectedADS();
    runner.stepSeconds(0.12);
    EXPECT_FLOAT_EQ(coins->Money, 30);
    EXPECT_FLOAT_EQ(shop->continuePrice, 200);
    // The video gives 15 seconds, less the few frames of the wait.
    EXPECT_GT(timer().timer, 14.8f);
    EXPECT_LE(timer().timer, 15.0f);
    EXPECT_FALSE(board->slot(1).used);
    EXPECT_FALSE(shop->GameOverScreen->activeSelf());
}

TEST_F(Continue, LockedSlotsKeepTheirState)
{
    lose();
    // The three fields are set together to describe a locked slot: it counts as used although no
    // spring stands in it, and clearing the row must not free it.
    board->slot(5).locked = true;
    board->slot(5).used = true;
    board->slot(5).usedByColor = "Lock";
    coins->Money = 1000;
    shop->BuyContinue();
    // No frame is needed before the check, since the row is cleared inside the call.
    EXPECT_TRUE(board->slot(5).used);
    EXPECT_EQ(board->slot(5).usedByColor, "Lock");
}

}
