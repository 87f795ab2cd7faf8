// The gem event in the shipped scenes: energy from taps during a level, the after-win check against the
// current stage when the player moves on, the loss panel's offer, and the menu's ladder claiming every stage
// the stored energy reaches.
#include "support/PlayToWin.h"
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "game/economy/CollectThingsSystem.h"
#include "game/economy/EnergyLadder.h"
#include "game/economy/EnergySystem.h"
#include "game/economy/MoneySystem.h"
#include "game/level/GameManager.h"
#include "game/lives/HeartTimer.h"
#include "game/state/StoredKeys.h"
#include "engine/DateText.h"

#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testsupport::ShippedGame;

// A level past the tutorials that neither always returns to the menu nor follows one that does.
constexpr int kLevel = 22;
// The menu turns the event on from here.
constexpr int kEventLevel = 21;

// The stored state of a player at `level` with that energy and stage; `live` as the menu leaves it once the
// player has seen it at level 21 or later.
void storePlayer(ShippedGame& game, int level, bool live, int energy, int stage)
{
    game.prepare([&](engine::KeyValueStore& store) {
        content::storePlayerAtLevel(store, level);
        store.setInt("Energy", energy);
        store.setInt("WhichTime", stage);
        if (live)
            store.setInt("Event2isLive", 1);
    });
}

template<class T>
T& componentOf(ShippedGame& game, const char* name)
{
    engine::GameObject* object = game.find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->getComponent<T>();
}

EnergySystem& energyOf(ShippedGame& game)
{
    return componentOf<EnergySystem>(game, "GemsSystem");
}

std::size_t popupCount(ShippedGame& game)
{
    return game.world().find("PlaceForGems")->transform().childCount();
}

// The win panel's next-level control, then the frames until the next scene is up.
void moveOnAfterWin(ShippedGame& game, int level)
{
    ASSERT_NO_FATAL_FAILURE(game.tap("NextLevelButton"));
    ASSERT_TRUE(game.runner().stepUntil([&] { return game.store().getInt("MyLevel") == level + 1; }, 30));
    game.step(3);
}

CollectThingsSystem& ladderOf(ShippedGame& game)
{
    return componentOf<CollectThingsSystem>(game, "EnergyLadder");
}

TEST(EnergyLadder, StoredEnergyClaimsEveryStageItReachesWhenTheMenuOpens)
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
    const Case cases[] = {
        { "four stages in a row", 700, 0, 4, 225, 100, 1, 1, 1, "225/315", "Money" },
        { "short of the first", 19, 0, 0, 19, 0, 0, 0, 0, "19/20", "Money" },
        { "the last stage returns to the first", 600, 10, 0, 0, 400, 0, 0, 0, "0/20", "Money" },
        { "two punches", 415, 6, 7, 0, 0, 2, 0, 0, "0/450", "Money" },
        { "two timers then short", 520, 8, 9, 20, 0, 0, 2, 0, "20/550", "Punch" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedGame game;
        storePlayer(game, 25, true, c.energy, c.stage);
        game.prepare([](engine::KeyValueStore& store) {
            store.setFloat("Money", 1000);
            store.setInt("PunchPowerCounts", 2);
            store.setInt("WatchCounts", 0);
            store.deleteKey("KeyCounts");
        });
        ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
        CollectThingsSystem& ladder = ladderOf(game);
        EXPECT_EQ(game.store().getInt("WhichTime"), c.stageAfter);
        EXPECT_EQ(game.store().getInt("Energy"), c.energyAfter);
        EXPECT_FLOAT_EQ(componentOf<MoneySystem>(game, "MoneySystem").Money, 1000 + c.coinsAdded);
        EXPECT_EQ(game.store().getInt("PunchPowerCounts"), 2 + c.punchAdded);
        EXPECT_EQ(game.store().getInt("WatchCounts"), c.timerAdded);
        EXPECT_EQ(game.store().getInt("KeyCounts"), c.keyAdded);
        EXPECT_EQ(ladder.countText->text, c.count);
        EXPECT_EQ(ladder.youWillGet, c.youWillGet);
        EXPECT_FLOAT_EQ(ladder.slider->maxValue, static_cast<float>(ladder.HowMuchNeedEnergy));
        EXPECT_EQ(ladder.YouGotThis->activeSelf(), c.stageAfter != c.stage || c.energyAfter != c.energy);

        // The claimed coins are the menu's balance: the next start finds them in the file.
        ASSERT_NO_FATAL_FAILURE(game.restart());
        EXPECT_FLOAT_EQ(game.store().getFloat("Money"), 1000 + c.coinsAdded);
        EXPECT_EQ(game.store().getInt("WhichTime"), c.stageAfter);
    }
}

TEST(EnergyLadder, ClaimTextsAndPictures)
{
    ShippedGame game;
    storePlayer(game, 25, true, 100, 0);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    CollectThingsSystem& ladder = ladderOf(game);
    // Stage 0 paid 100 coins; stage 1 (a punch, 85) was reached too.
    EXPECT_TRUE(ladder.YouGotMoney->activeSelf());
    EXPECT_FALSE(ladder.YouGotPunch->activeSelf());
    EXPECT_EQ(ladder.howMuchGot->text, "100");
    EXPECT_EQ(ladder.howMuchYouWillGet->text, "x 1");
    EXPECT_TRUE(ladder.Punch->activeSelf());
    EXPECT_FALSE(ladder.Money->activeSelf());
    EXPECT_EQ(ladder.countText->text, "80/85");
}

TEST(EnergyLadder, AStoredStageOutsideTheLadderStartsAgainAtTheFirst)
{
    ShippedGame game;
    storePlayer(game, 25, true, 30, 42);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning,
        "Preference \"WhichTime\" holds 42, outside 0 to 10; deleted, so it reads as never set"));
    EXPECT_EQ(game.store().getInt("WhichTime"), 1);
    EXPECT_EQ(game.store().getInt("Energy"), 10);
}

// Level 13: the menu has not turned the event on yet.
TEST(EnergyLadder, BeforeTheEventIsLiveTapsGatherNothingAndAWinDoesNotAskForTheLadder)
{
    ShippedGame game;
    storePlayer(game, 13, false, 15, 0);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    EnergySystem& energy = energyOf(game);
    EXPECT_FALSE(energy.EventIsLive);
    std::size_t mostPopups = 0;
    ASSERT_TRUE(testing_support::succeeded(testsupport::playToWin(game.runner(), 120, [&] { mostPopups = std::max(mostPopups, popupCount(game)); })));
    EXPECT_EQ(energy.FoundEnergy, 0);
    EXPECT_EQ(mostPopups, 0u);
    moveOnAfterWin(game, 13);
    EXPECT_FALSE(game.log.contains("CheckOrGoToPanel false"));
    EXPECT_FALSE(game.log.contains("CheckOrGoToPanel true"));
    EXPECT_EQ(game.world().activeScene(), content::kMainGamePlayScene);
}

// The event turned on by the menu, then a level through the play control: taps bring energy, each with a
// popup that goes away; the loss panel's count shows it; only the win stores it.
TEST(EnergyLadder, TapsAddEnergyWithAPopupThatGoesAwayAndTheWinStoresIt)
{
    ShippedGame game;
    // At stage 4 (315) the level's taps cannot reach the stage: the win goes on to the next level.
    storePlayer(game, kLevel, false, 15, 4);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    EXPECT_EQ(game.store().getInt("Event2isLive"), 1) << "the menu turns the event on from level " << kEventLevel;
    game.closeMenuPopUps();
    ASSERT_NO_FATAL_FAILURE(game.tap("PlayButton"));
    ASSERT_TRUE(game.runner().stepUntil([&] { return game.world().activeScene() == content::kMainGamePlayScene; }, 120));
    game.step(3);
    EnergySystem& energy = energyOf(game);
    EXPECT_TRUE(energy.EventIsLive);
    EXPECT_EQ(energy.FoundEnergy, 15);

    // Tap by tap, in the level's winning order, until two taps have brought energy.
    testsupport::WinningPlay play(game.runner());
    int gains = 0;
    for (int frame = 0; gains < 2 && frame < 60 * 60; ++frame) {
        const int before = energy.FoundEnergy;
        const std::size_t popupsBefore = popupCount(game);
        play.step();
        const int gained = energy.FoundEnergy - before;
        if (gained == 0)
            continue;
        ++gains;
        SCOPED_TRACE(gains);
        EXPECT_GE(gained, 1);
        EXPECT_LE(gained, 3);
        engine::Transform& place = game.world().find("PlaceForGems")->transform();
        ASSERT_EQ(place.childCount(), popupsBefore + 1);
        EXPECT_EQ(place.child(place.childCount() - 1)->find("HowMuch")->gameObject().getComponent<engine::UiText>()->text,
            "+ " + std::to_string(gained));
        game.step();
        EXPECT_EQ(energy.howmuch->text, std::to_string(energy.FoundEnergy));
    }
    ASSERT_EQ(gains, 2) << "no two taps brought energy in a minute of play";
    // Nothing is stored before the win.
    EXPECT_EQ(game.store().getInt("Energy"), 15);
    game.stepSeconds(1.1);
    EXPECT_EQ(popupCount(game), 0u);

    ASSERT_TRUE(testing_support::succeeded(play.finish()));
    const int found = energy.FoundEnergy;
    EXPECT_EQ(game.store().getInt("Energy"), 15);
    moveOnAfterWin(game, kLevel);
    EXPECT_EQ(game.world().activeScene(), content::kMainGamePlayScene);
    EXPECT_EQ(game.store().getInt("Energy"), found);
    EXPECT_EQ(energyOf(game).FoundEnergy, found) << "the next level starts from the stored energy";
}

struct AfterWin {
    int found;
    std::string scene;
};

// Plays kLevel from the stored energy and stage with the event live, wins and moves on.
AfterWin winAndMoveOn(ShippedGame& game, int storedEnergy, int stage)
{
    storePlayer(game, kLevel, true, storedEnergy, stage);
    game.open(content::kMainGamePlayScene);
    if (::testing::Test::HasFatalFailure())
        return { -1, "" };
    const auto won = testsupport::playToWin(game.runner());
    EXPECT_TRUE(testing_support::succeeded(won));
    if (!won)
        return { -1, "" };
    const int found = energyOf(game).FoundEnergy;
    moveOnAfterWin(game, kLevel);
    return { found, game.world().activeScene() };
}

TEST(EnergyLadder, AfterAWinThePlayerGoesToTheMenuOnceTheStageIsReached)
{
    // The level is played the same way every time (one seed, one clock); what its taps bring is measured once.
    int brought = 0;
    {
        ShippedGame probe;
        brought = winAndMoveOn(probe, 0, 0).found;
    }
    ASSERT_LT(brought, 20) << "the level's taps alone reach the first stage";

    struct Case {
        const char* name;
        int stage;
        int found;
        bool goToMenu;
    };
    const Case cases[] = {
        { "one short of the first stage", 0, 19, false },
        { "exactly the first stage", 0, 20, true },
        { "one short of stage 4", 4, 314, false },
        { "exactly the last stage", 10, 600, true },
        // A damaged stage is mended to the first as the game starts: one short of it stays in the level.
        { "no stage of the ladder", 11, 19, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedGame game;
        const AfterWin after = winAndMoveOn(game, c.found - brought, c.stage);
        ASSERT_EQ(after.found, c.found) << "the level was played another way";
        EXPECT_TRUE(game.log.contains(c.goToMenu ? "CheckOrGoToPanel true" : "CheckOrGoToPanel false"));
        EXPECT_TRUE(game.log.contains(c.goToMenu ? "AAAAAAAAAAAitsenergyover" : "NOOOOOOOOOOOOOitsenergyover"));
        EXPECT_EQ(after.scene, c.goToMenu ? content::kMainMenuScene : content::kMainGamePlayScene);
        EXPECT_EQ(game.store().getInt("Energy"), c.found - (c.goToMenu ? EnergyLadder::threshold(c.stage) : 0))
            << "the menu claims the reached stage";
    }
}

// The loss panel's offer: the gems at stake when there are some, else hearts, but only to a player short of
// them (not with every heart there, nor in an infinite-hearts period).
TEST(EnergyLadder, TheLossPanelOffersGemsWhenThereAreSomeElseHeartsToWhoLacksThem)
{
    struct Case {
        const char* name;
        int energy;
        int hearts;
        bool infinite;
        bool gemsOffer;
        bool heartsOffer;
    };
    const Case cases[] = {
        { "no energy, hearts short", 0, 3, false, false, true },
        { "no energy, every heart there", 0, 5, false, false, false },
        { "no energy, unlimited hearts", 0, 2, true, false, false },
        { "some energy", 4, 3, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedGame game;
        storePlayer(game, kLevel, true, c.energy, 0);
        game.prepare([&](engine::KeyValueStore& store) {
            store.setInt("Hearts", c.hearts);
            if (c.infinite)
                store.setText(keys::HeartInfinityTimer, engine::toDateText(game.clock().utcNow() + engine::TimeSpan::fromMinutes(30)));
        });
        ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
        // A touch beside the board starts the clock; no spring is tapped and the time runs out.
        game.runner().tapAt({ 40, 960 });
        ASSERT_TRUE(game.runner().stepUntil([&] { return game.find("Failed") != nullptr; }, 60 * 120));
        EXPECT_EQ(componentOf<GameManager>(game, "GameManager").slotsUsed, 0) << "the touch beside the board tapped a spring";
        engine::GameObject* gems = game.find("Failed/Card/Body/GemsPanel");
        EXPECT_EQ(gems != nullptr, c.gemsOffer);
        EXPECT_EQ(game.find("Failed/Card/Body/HeartsPanel") != nullptr, c.heartsOffer);
        if (gems) {
            EXPECT_EQ(gems->transform().find("GemsRow/Gems")->gameObject().getComponent<engine::UiText>()->text, std::to_string(c.energy));
        }
        EXPECT_EQ(game.store().getInt("Energy"), c.energy);
    }
}

}
