// Boosters and in-level purchases: unlocks by level, the punch, key and timer, the booster bar's labels,
// packs bought with coins, and the continue after a loss (its price, the row clearing, the camera).
#include "support/SpringTestBoard.h"

#include "game/row/AddpLUSoNE.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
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

#include <optional>

namespace {

using testing_support::SpringTestBoard;

engine::GameObject& tapTarget(SpringController& spring, int part = 20)
{
    return spring.springmesh->springParts.at(static_cast<std::size_t>(part))->transform().find("spring")->gameObject();
}

class Boosters : public ::testing::Test {
protected:
    Boosters()
        : runner(world, 1.0f / 60.0f)
    {
    }

    engine::Ref<engine::GameObject> hidden(const char* name)
    {
        auto& object = world.createObject(name);
        object.setActive(false);
        return object;
    }
    engine::Ref<engine::GameObject> shown(const char* name) { return world.createObject(name); }

    // The level's booster bar and shop at `level`, with `extra` built in the same scene.
    void build(int level, const std::function<void()>& extra = {})
    {
        world.store().setInt("MyLevel", level);
        world.build([&] {
            board.emplace(world);
            world.createObject("UnlockedSomething").addComponent<engine::AudioSource>();
            world.createObject("KeySoundFx").addComponent<engine::AudioSource>();
            world.createObject("TimerSoundFx").addComponent<engine::AudioSource>();
            auto& flow = world.createObject("LevelSystem").addComponent<LevelSystemGamePlay>();
            flow.MyLevel = level;
            auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& powersObject = world.createObject("SuperPowers");
            // Fields are set before the scene's awakening, as a scene editor would have them.
            auto& p = powersObject.addComponent<SuperPowers>();
            p.levelSystemGamePlay = flow;
            p.timerSystem = board->timer;
            for (auto* list : { &p.textsOfPowerPunchCount, &p.textsOfKeysCount, &p.textsOfWatchCount })
                list->emplace_back(world.createObject("Count").addComponent<engine::UiText>());
            p.IhavePunchs = hidden("IhavePunchs");
            p.NoPunchLeft = hidden("NoPunchLeft");
            p.IhaveKeys = hidden("IhaveKeys");
            p.NoKeysLeft = hidden("NoKeysLeft");
            p.IhaveWatchs = hidden("IhaveWatchs");
            p.NoWatchsLeft = hidden("NoWatchsLeft");
            p.PunchPng = hidden("PunchPng");
            p.PunchButton = world.createObject("PunchButton").addComponent<engine::UiButton>();
            p.PunchButton2 = world.createObject("PunchButton2").addComponent<engine::UiButton>();
            p.KeyButton = world.createObject("KeyButton").addComponent<engine::UiButton>();
            p.KeyButton2 = world.createObject("KeyButton2").addComponent<engine::UiButton>();
            p.MiniAnnounce1 = hidden("MiniAnnounce1");
            p.MiniAnnounce2 = hidden("MiniAnnounce2");
            p.MiniAnnounce3 = hidden("MiniAnnounce3");
            p.UnlockedPunch = hidden("UnlockedPunch");
            p.UnlockedKey = hidden("UnlockedKey");
            p.UnlockedTimer = hidden("UnlockedTimer");
            p.PlusOnAD_Button = shown("PlusOnAD_Button");
            p.MoneyStats = shown("MoneyStats");
            p.Locks = { shown("LockPunch"), shown("LockKey"), shown("LockTimer") };
            p.SkillsBar = hidden("SkillsBar");

            auto& shopObject = world.createObject("BuyGamePlaySystem");
            auto& s = shopObject.addComponent<BuyGamePlaySystem>();
            s.moneySystem = money;
            s.superPowers = p;
            s.timerSystem = board->timer;
            s.PunchPackPrice = 300;
            s.KeyPackPrice = 250;
            s.WatchPrice = 200;
            s.HeartsPrice = 500;
            s.continuePrice = 100;
            s.continuePrice_text = world.createObject("ContinuePrice").addComponent<engine::UiText>();
            s.GameOverScreen = shown("GameOverScreen");
            s.DisplayMoney = shown("DisplayMoney");
            s.MoneyPanel = hidden("MoneyPanel");
            s.ArenaBack = hidden("ArenaBack");
            auto& camera = world.createObject("Camera");
            camera.transform().setPosition({ 0, 12, -9 });
            s.CameraT = camera;

            powers = p;
            shop = s;
            coins = money;
            if (extra)
                extra();
        });
        runner.step(2);
    }

    SpringController& fieldSpring(ColorOption color, float x) { return board->addSpring(color, { x, 0, 1 }, { x, 0, -1 }); }

    void land(SpringController& spring)
    {
        ASSERT_TRUE(runner.tapObject(tapTarget(spring)));
        ASSERT_TRUE(runner.stepUntil([&] { return spring.alreadytaken && !spring.movespring3; }, 180));
        runner.step();
    }

    TimerSystem& timer() { return *board->timer; }

    // The hidden seventh place and the component that puts it into the row, as the gameplay scene has them.
    void addSeventhSlot()
    {
        auto& marker = world.createObject("Pos7");
        marker.transform().setPosition(SpringTestBoard::markerPoint(7));
        auto& slotObject = world.createObject("MainPosition7");
        slotObject.transform().setPosition(SpringTestBoard::markerPoint(7));
        auto& slot = slotObject.addComponent<Slot>();
        slot.gameManager = board->gameManager;
        slotObject.setActive(false);
        auto& plusOne = world.createObject("AddPlusOne").addComponent<AddpLUSoNE>();
        plusOne.slotControl = board->slotControl;
        plusOne.Position7 = marker;
        plusOne.slot7 = slot;
    }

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
    bool punchShownBefore;
    bool keyShownBefore;
    bool locked[3];
    bool announced[3];
};

TEST_F(Boosters, UnlockByLevelAnnouncedOnce)
{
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
        world.loadScene("nothing"); // unknown: logs and keeps the scene; objects are cleared below instead
        for (engine::GameObject* root : std::vector<engine::GameObject*>(world.roots()))
            world.destroy(*root);
        runner.step();
        world.store().setInt("UnlockedPunch", c.punchShownBefore ? 1 : 0);
        world.store().setInt("UnlockedKey", c.keyShownBefore ? 1 : 0);
        world.store().setInt("UnlockedTimer", 0);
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
            EXPECT_EQ(world.store().getInt(keys[i]), c.locked[i] ? 0 : 1) << i;
            anyAnnounce = anyAnnounce || c.announced[i];
        }
        EXPECT_EQ(world.find("UnlockedSomething")->getComponent<engine::AudioSource>()->playCount() > 0, anyAnnounce);
        EXPECT_EQ(timer().TimesOver, !anyAnnounce);
    }
}

TEST_F(Boosters, PunchArmsEveryTapTargetOnceAndClearsTheTappedColour)
{
    SpringController* red = nullptr;
    SpringController* blue = nullptr;
    build(8, [&] {
        red = &fieldSpring(ColorOption::Red, -2);
        blue = &fieldSpring(ColorOption::Blue, 2);
    });
    powers->PunchPowerCounts = 2;
    timer().stoptimer = true;
    powers->StartToPunch();
    EXPECT_EQ(powers->PunchPowerCounts, 1);
    EXPECT_FALSE(powers->PunchButton->interactable);
    EXPECT_FALSE(powers->PunchButton2->interactable);
    EXPECT_TRUE(powers->PunchPng->activeSelf());
    EXPECT_FALSE(powers->MoneyStats->activeSelf());
    EXPECT_FALSE(timer().stoptimer);
    auto targets = world.findObjectsOfType<TapThis>();
    ASSERT_FALSE(targets.empty());
    for (TapThis* target : targets)
        EXPECT_TRUE(target->SuperGloveTap);

    auto* gameManager = board->gameManager.get();
    const int before = gameManager->Merged;
    ASSERT_TRUE(runner.tapObject(tapTarget(*red)));
    runner.stepSeconds(2.0);
    EXPECT_EQ(gameManager->Merged, before + 1);
    for (TapThis* target : world.findObjectsOfType<TapThis>())
        EXPECT_FALSE(target->SuperGloveTap);
    EXPECT_FALSE(blue->alreadytaken);
}

TEST_F(Boosters, KeyRevealsTheSeventhSlotAndEmptiesItsLabelsUntilTheLevelEnds)
{
    build(12, [&] { addSeventhSlot(); });
    powers->KeyCounts = 2;
    powers->OpenPlusOnePlace();
    EXPECT_EQ(powers->KeyCounts, 1);
    EXPECT_TRUE(powers->usedKey);
    EXPECT_FALSE(powers->KeyButton->interactable);
    EXPECT_FALSE(powers->KeyButton2->interactable);
    EXPECT_FALSE(powers->PlusOnAD_Button->activeSelf());
    EXPECT_EQ(world.find("KeySoundFx")->getComponent<engine::AudioSource>()->playCount(), 1u);
    runner.stepSeconds(0.6);
    EXPECT_EQ(powers->textsOfKeysCount[0]->text, "");
    EXPECT_EQ(powers->textsOfPowerPunchCount[0]->text, std::to_string(powers->PunchPowerCounts));
    EXPECT_EQ(board->gameManager->slotsLeft, 7);
    EXPECT_EQ(board->slotControl->slots.size(), 7u);
}

TEST_F(Boosters, KeyFromAVideoSpendsNoKeyAndKeepsItsButton)
{
    build(12, [&] { addSeventhSlot(); });
    powers->KeyCounts = 0;
    powers->OpenPlusOneAD();
    EXPECT_EQ(powers->KeyCounts, 0);
    EXPECT_TRUE(powers->PlusOnAD_Button->activeSelf());
    EXPECT_TRUE(powers->usedKey);
    runner.stepSeconds(0.3);
    EXPECT_EQ(board->gameManager->slotsLeft, 7);
}

TEST_F(Boosters, TwoTimersAddTwentySecondsAndStayUsable)
{
    build(20);
    powers->WatchCounts = 3;
    timer().timer = 9.5f;
    timer().TimesOver = true;
    powers->OpenWatchPlus();
    powers->OpenWatchPlus();
    EXPECT_FLOAT_EQ(timer().timer, 29.5f);
    EXPECT_EQ(powers->WatchCounts, 1);
    EXPECT_FALSE(timer().TimesOver);
    EXPECT_EQ(world.find("TimerSoundFx")->getComponent<engine::AudioSource>()->playCount(), 2u);
}

TEST_F(Boosters, BarLabelsFollowTheCountsEveryHalfSecond)
{
    build(1);
    runner.step();
    EXPECT_FALSE(powers->SkillsBar->activeSelf()); // level 1 has no booster bar
    powers->levelSystemGamePlay->MyLevel = 2;
    powers->PunchPowerCounts = 0;
    powers->WatchCounts = 4;
    runner.stepSeconds(0.25);
    runner.stepSeconds(0.3);
    EXPECT_TRUE(powers->SkillsBar->activeSelf());
    EXPECT_EQ(powers->textsOfPowerPunchCount[0]->text, "0");
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "4");
    EXPECT_TRUE(powers->NoPunchLeft->activeSelf());
    EXPECT_FALSE(powers->IhavePunchs->activeSelf());
    EXPECT_TRUE(powers->IhaveWatchs->activeSelf());
    EXPECT_FALSE(powers->NoWatchsLeft->activeSelf());
    // Between refreshes the labels stay as written.
    powers->WatchCounts = 7;
    runner.step();
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "4");
    runner.stepSeconds(0.5);
    EXPECT_EQ(powers->textsOfWatchCount[0]->text, "7");
}

struct PackCase {
    float money;
    void (BuyGamePlaySystem::*buy)();
    int SuperPowers::*count;
    float price;
    bool bought;
};

TEST_F(Boosters, PacksAreBoughtWithCoinsOrOpenTheMoneyPanel)
{
    const PackCase cases[] = {
        { 300, &BuyGamePlaySystem::BuyPunchPack, &SuperPowers::PunchPowerCounts, 300, true },
        { 299, &BuyGamePlaySystem::BuyPunchPack, &SuperPowers::PunchPowerCounts, 300, false },
        { 1000, &BuyGamePlaySystem::BuyKeyPack, &SuperPowers::KeyCounts, 250, true },
        { 0, &BuyGamePlaySystem::BuyKeyPack, &SuperPowers::KeyCounts, 250, false },
        { 200, &BuyGamePlaySystem::BuyWatchPack, &SuperPowers::WatchCounts, 200, true },
        { 150, &BuyGamePlaySystem::BuyWatchPack, &SuperPowers::WatchCounts, 200, false },
    };
    build(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        shop->MoneyPanel->setActive(false);
        coins->Money = c.money;
        const int before = (*powers).*c.count;
        ((*shop).*c.buy)();
        EXPECT_EQ((*powers).*c.count, before + (c.bought ? 3 : 0));
        EXPECT_FLOAT_EQ(coins->Money, c.bought ? c.money - c.price : c.money);
        EXPECT_EQ(shop->MoneyPanel->activeSelf(), !c.bought);
    }
}

TEST_F(Boosters, PriceLabelsShowTheCurrentPrice)
{
    build(20);
    EXPECT_EQ(shop->continuePrice_text->text, "100");
    shop->continuePrice = 12.5f;
    runner.stepSeconds(0.25);
    EXPECT_EQ(shop->continuePrice_text->text, "12.5");
}

class Continue : public Boosters {
protected:
    // A lost level: three springs of different colours in the row, the loss panel up, the timer run out.
    void lose()
    {
        build(20, [&] {
            springs[0] = &fieldSpring(ColorOption::Red, -3);
            springs[1] = &fieldSpring(ColorOption::Blue, 0);
            springs[2] = &fieldSpring(ColorOption::Green, 3);
        });
        for (SpringController* spring : springs)
            land(*spring);
        board->gameManager->failedOnce = true;
        timer().timer = 0;
        timer().TimesOver = true;
        timer().stoptimer = true;
        timer().clicked = false;
    }

    std::array<SpringController*, 3> springs {};
};

TEST_F(Continue, WithCoinsEmptiesTheRowOntoTheBackAreaAndDoublesThePrice)
{
    lose();
    coins->Money = 350;
    std::vector<glm::vec3> endsBefore;
    for (SpringController* spring : springs)
        endsBefore.push_back(spring->trasformB->transform().position());

    shop->BuyContinue();
    // The row is cleared at once; the payment and the timer follow 0.1 s later.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(board->slot(n).used) << n;
        EXPECT_FALSE(board->slot(n).placed) << n;
        EXPECT_FALSE(board->slot(n).whoUsingIt) << n;
        EXPECT_EQ(board->slot(n).usedByColor, "") << n;
    }
    for (std::size_t i = 0; i < springs.size(); ++i) {
        glm::vec3 moved = springs[i]->trasformB->transform().position();
        EXPECT_NEAR(moved.x, endsBefore[i].x + 0.1f, 1e-4f);
        EXPECT_NEAR(moved.z, endsBefore[i].z - 2.5f, 1e-4f);
        auto* detection = springs[i]->trasformB->transform().find("Detection")->gameObject().getComponent<engine::BoxCollider>();
        EXPECT_EQ(detection->center(), glm::vec3(0, 0, 0.31f));
        EXPECT_EQ(detection->size(), glm::vec3(4, 1, 1.83f));
        EXPECT_FALSE(springs[i]->myPos);
        EXPECT_FALSE(springs[i]->realTarget);
    }
    EXPECT_TRUE(shop->ArenaBack->activeSelf());
    EXPECT_FLOAT_EQ(coins->Money, 350);

    runner.stepSeconds(0.12);
    EXPECT_FLOAT_EQ(coins->Money, 250);
    EXPECT_FLOAT_EQ(shop->continuePrice, 200);
    EXPECT_FALSE(board->gameManager->failedOnce);
    EXPECT_FALSE(shop->GameOverScreen->activeSelf());
    EXPECT_FALSE(shop->DisplayMoney->activeSelf());
    EXPECT_TRUE(timer().clicked);
    EXPECT_FALSE(timer().TimesOver);
    EXPECT_FALSE(timer().stoptimer);
    EXPECT_GT(timer().timer, 19.8f);
    EXPECT_LE(timer().timer, 20.0f);
    EXPECT_NEAR(shop->CameraT->transform().position().z, -10.6f, 1e-4f);

    // The second continue costs double, and the camera stays where it went.
    shop->GameOverScreen->setActive(true);
    shop->BuyContinue();
    runner.stepSeconds(0.12);
    EXPECT_FLOAT_EQ(coins->Money, 50);
    EXPECT_FLOAT_EQ(shop->continuePrice, 400);
    EXPECT_NEAR(shop->CameraT->transform().position().z, -10.6f, 1e-4f);

    // The third is out of reach: only the money panel opens.
    shop->GameOverScreen->setActive(true);
    shop->BuyContinue();
    runner.stepSeconds(0.12);
    EXPECT_TRUE(shop->MoneyPanel->activeSelf());
    EXPECT_TRUE(shop->GameOverScreen->activeSelf());
    EXPECT_FLOAT_EQ(coins->Money, 50);
    EXPECT_FLOAT_EQ(shop->continuePrice, 400);
}

TEST_F(Continue, WithAVideoIsFreeGivesFifteenSecondsAndStillDoublesThePrice)
{
    lose();
    coins->Money = 30;
    shop->removeSelectedADS();
    runner.stepSeconds(0.12);
    EXPECT_FLOAT_EQ(coins->Money, 30);
    EXPECT_FLOAT_EQ(shop->continuePrice, 200);
    EXPECT_GT(timer().timer, 14.8f);
    EXPECT_LE(timer().timer, 15.0f);
    EXPECT_FALSE(board->slot(1).used);
    EXPECT_FALSE(shop->GameOverScreen->activeSelf());
}

TEST_F(Continue, LockedSlotsKeepTheirState)
{
    lose();
    board->slot(5).locked = true;
    board->slot(5).used = true;
    board->slot(5).usedByColor = "Lock";
    coins->Money = 1000;
    shop->BuyContinue();
    EXPECT_TRUE(board->slot(5).used);
    EXPECT_EQ(board->slot(5).usedByColor, "Lock");
}

}
