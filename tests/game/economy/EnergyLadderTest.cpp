// The gem event: energy from taps during a level, the after-win check against the current stage, and the
// menu's ladder claiming every stage the stored energy reaches.
#include "content/HeartsContent.h"
#include "content/RewardFlyIn.h"

#include "game/economy/CollectThingsSystem.h"
#include "game/economy/EnergySystem.h"
#include "game/economy/MoneySystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

// Builds either the menu's ladder or a level's energy system in one world. The two meet only
// through the store, where energy, stage and reward counts are kept.
class EnergyLadderTest : public ::testing::Test {
protected:
    // The ladder has claimed its stages by the time this returns, as the tests read the results
    // without another step. Stored energy and stage must therefore be set before the call. Money
    // starts at 1000, so claimed coins show as the difference.
    CollectThingsSystem& openMenu()
    {
        CollectThingsSystem* ladder = nullptr;
        world.build([&] {
            money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            money->Money = 1000;
            auto& canvas = world.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            ladder = &content::buildEnergyLadder(world, canvas, *money);
        });
        return *ladder;
    }

    // The live flag is stored before the objects are built, so the energy system finds it when it
    // starts. The counter text is wired inside the same build, ahead of the first step.
    EnergySystem& openLevel(bool live)
    {
        if (live)
            world.store().setInt("Event2isLive", 1);
        EnergySystem* energy = nullptr;
        world.build([&] {
            auto& canvas = world.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            gems = world.createObject("GemsPanel", canvas);
            hearts = world.createObject("HeartsPanel", canvas);
            energy = &content::buildEnergySystem(world, canvas, gems.get(), hearts.get());
            energy->howmuch = world.createObject("Gems", canvas).addComponent<engine::UiText>();
        });
        runner.step();
        return *energy;
    }

    engine::KeyValueStore& store() { return world.store(); }

    engine::CapturingLog log;
    engine::World world;
    // Bound to the world, so it has to be declared after it.
    engine::HeadlessRunner runner { world };
    engine::Ref<MoneySystem> money;
    engine::Ref<engine::GameObject> gems, hearts;
};

TEST_F(EnergyLadderTest, StoredEnergyClaimsEveryStageItReaches)
{
    struct Case {
        const char* name;
        int energy;
        int stage;
        int stageAfter;
        int energyAfter;
        float coinsAdded;
        int punchAdded, timerAdded, keyAdded;
        const char* count;
        const char* youWillGet;
    };
    // Each claim takes the stage's cost and moves one stage on. From 700: 700 - 20 = 680, then 680
    // - 85 = 595, and stages 2 and 3 take 370 together, leaving 225 against the 315 of stage 4. At
    // stage 10 the 600 are used up and the ladder wraps to stage 0. From 520 at stage 8, 500 are
    // taken and 20 remain towards 550.
    const Case cases[] = {
        { "four stages in a row", 700, 0, 4, 225, 100, 1, 1, 1, "225/315", "Money" },
        { "short of the first", 19, 0, 0, 19, 0, 0, 0, 0, "19/20", "Money" },
        { "the last stage returns to the first", 600, 10, 0, 0, 400, 0, 0, 0, "0/20", "Money" },
        { "two punches", 415, 6, 7, 0, 0, 2, 0, 0, "0/450", "Money" },
        { "two timers then short", 520, 8, 9, 20, 0, 0, 2, 0, "20/550", "Punch" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh menu, so the root objects of the last one are destroyed and a
        // step is run before new ones with the same names are made.
        world.visitAll([&](engine::GameObject& o) {
            if (!o.transform().parent())
                world.destroy(o);
        });
        runner.step();
        store().setInt("Energy", c.energy);
        store().setInt("WhichTime", c.stage);
        // Starting at 2 shows that claimed punches are added to what the player has. The deleted
        // key count shows that a missing entry reads as 0.
        store().setInt("PunchPowerCounts", 2);
        store().setInt("WatchCounts", 0);
        store().deleteKey("KeyCounts");
        CollectThingsSystem& ladder = openMenu();
        EXPECT_EQ(store().getInt("WhichTime"), c.stageAfter);
        EXPECT_EQ(store().getInt("Energy"), c.energyAfter);
        EXPECT_FLOAT_EQ(money->Money, 1000 + c.coinsAdded);
        EXPECT_EQ(store().getInt("PunchPowerCounts"), 2 + c.punchAdded);
        EXPECT_EQ(store().getInt("WatchCounts"), c.timerAdded);
        EXPECT_EQ(store().getInt("KeyCounts"), c.keyAdded);
        EXPECT_EQ(ladder.countText->text, c.count);
        EXPECT_EQ(ladder.youWillGet, c.youWillGet);
        EXPECT_FLOAT_EQ(ladder.slider->maxValue, static_cast<float>(ladder.HowMuchNeedEnergy));
        // The claim panel shows only if something was paid out, which is visible as a changed
        // stage or changed energy.
        EXPECT_EQ(ladder.YouGotThis->activeSelf(), c.stageAfter != c.stage || c.energyAfter != c.energy);
    }
}

TEST_F(EnergyLadderTest, ClaimTextsAndPictures)
{
    // Claiming stage 0 leaves 100 - 20 = 80, which is short of the 85 for stage 1, so exactly one
    // claim happens.
    store().setInt("Energy", 100);
    store().setInt("WhichTime", 0);
    CollectThingsSystem& ladder = openMenu();
    // Stage 0 paid 100 coins; stage 1 (a punch, 85) was reached too.
    EXPECT_TRUE(ladder.YouGotMoney->activeSelf());
    EXPECT_FALSE(ladder.YouGotPunch->activeSelf());
    // This 100 is the coins paid for stage 0, while the "x 1" and the punch picture below describe
    // the next reward.
    EXPECT_EQ(ladder.howMuchGot->text, "100");
    EXPECT_EQ(ladder.howMuchYouWillGet->text, "x 1");
    EXPECT_TRUE(ladder.Punch->activeSelf());
    EXPECT_FALSE(ladder.Money->activeSelf());
    EXPECT_EQ(ladder.countText->text, "80/85");
}

TEST_F(EnergyLadderTest, AStoredStageOutsideTheLadderStartsAgainAtTheFirst)
{
    // The claim still happens in the same opening: after the reset to stage 0, 30 - 20 = 10 energy
    // is left at stage 1.
    store().setInt("Energy", 30);
    store().setInt("WhichTime", 42);
    openMenu();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "CollectThingsSystem: stored \"WhichTime\" 42 is no stage of the ladder; starting again at stage 0"));
    EXPECT_EQ(store().getInt("WhichTime"), 1);
    EXPECT_EQ(store().getInt("Energy"), 10);
}

TEST_F(EnergyLadderTest, EnergyCountsOnlyWhileTheEventIsLiveAndOnlyAWinKeepsIt)
{
    store().setInt("Energy", 15);
    {
        // With the event off, the stored 15 is not loaded, AddEnergy adds neither energy nor a
        // popup, and RecheckGems returns without logging. The missing log line tells this apart
        // from a live check that falls short.
        EnergySystem& energy = openLevel(false);
        energy.AddEnergy(3, glm::vec3(0));
        EXPECT_EQ(energy.FoundEnergy, 0);
        EXPECT_EQ(world.find("PlaceForGems")->transform().childCount(), 0u);
        energy.RecheckGems();
        EXPECT_FALSE(energy.CheckOrGoToPanel);
        EXPECT_FALSE(log.contains("CheckOrGoToPanel false"));
    }
}

TEST_F(EnergyLadderTest, TapsAddEnergyWithAPopupThatGoesAway)
{
    store().setInt("Energy", 15);
    EnergySystem& energy = openLevel(true);
    // A live level starts from the stored energy, so 15 + 2 + 3 = 20 is a running total and not
    // just this level's finds.
    EXPECT_EQ(energy.FoundEnergy, 15);
    energy.AddEnergy(2, glm::vec3(0, 0, 0));
    energy.AddEnergy(3, glm::vec3(1, 0, 0));
    EXPECT_EQ(energy.FoundEnergy, 20);
    engine::Transform& place = world.find("PlaceForGems")->transform();
    ASSERT_EQ(place.childCount(), 2u);
    EXPECT_EQ(place.child(0)->find("HowMuch")->gameObject().getComponent<engine::UiText>()->text, "+ 2");
    // The counter text is read only after a frame has run, while FoundEnergy changes at once.
    runner.step();
    EXPECT_EQ(energy.howmuch->text, "20");
    // A lost level keeps nothing; a win stores what was found.
    EXPECT_EQ(store().getInt("Energy"), 15);
    energy.Win();
    EXPECT_EQ(store().getInt("Energy"), 20);
    // The popups remove themselves, and both are gone after 1.1 seconds.
    runner.stepSeconds(1.1);
    EXPECT_EQ(place.childCount(), 0u);
}

TEST_F(EnergyLadderTest, AfterWinCheckAgainstTheCurrentStage)
{
    struct Case {
        int stage;
        int found;
        bool goToMenu;
    };
    // Reaching the cost exactly is enough: 20 passes at stage 0 where 19 does not, and 314 misses
    // the 315 of stage 4. Stage 11 lies past the ladder's last stage and sends the player to the
    // menu even with 0.
    const Case cases[] = { { 0, 19, false }, { 0, 20, true }, { 4, 314, false }, { 10, 600, true }, { 11, 0, true } };
    EnergySystem& energy = openLevel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // One energy system serves all cases, so an earlier case's line would satisfy the log
        // check if it stayed. The stage is read from the store again on each recheck.
        log.clear();
        store().setInt("WhichTime", c.stage);
        energy.FoundEnergy = c.found;
        energy.RecheckGems();
        EXPECT_EQ(energy.CheckOrGoToPanel, c.goToMenu);
        EXPECT_TRUE(log.contains(c.goToMenu ? "CheckOrGoToPanel true" : "CheckOrGoToPanel false"));
    }
}

TEST_F(EnergyLadderTest, LossPanelOffersGemsOnlyWhenThereAreSome)
{
    EnergySystem& energy = openLevel(true);
    // Nothing is stored, so FoundEnergy is 0 and the hearts panel is shown. Each call sets both
    // panels, so the second one, with 4 gems, swaps them.
    energy.Failed();
    EXPECT_FALSE(gems->activeSelf());
    EXPECT_TRUE(hearts->activeSelf());
    energy.FoundEnergy = 4;
    energy.Failed();
    EXPECT_TRUE(gems->activeSelf());
    EXPECT_FALSE(hearts->activeSelf());
}

}
