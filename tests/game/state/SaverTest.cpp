// The two savers in the shipped scenes: first-run values, restarts on the same store file, and which keys
// each one owns.
#include "support/PlayToWin.h"
#include "support/ShippedGame.h"
#include "support/Succeeded.h"

#include "content/GameScenes.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/economy/TicketSystem.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/SuperPowers.h"
#include "game/state/FirstRunValues.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/state/PlayerPrefsSaver.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ShippedGame;

template<class T>
T& componentOf(ShippedGame& game, const char* name)
{
    engine::GameObject* object = game.find(name);
    EXPECT_NE(object, nullptr) << name << " in " << game.world().activeScene();
    return *object->getComponent<T>();
}

MoneySystem& money(ShippedGame& game) { return componentOf<MoneySystem>(game, "MoneySystem"); }
TicketSystem& tickets(ShippedGame& game) { return componentOf<TicketSystem>(game, "TicketSystem"); }
SuperPowers& powers(ShippedGame& game) { return componentOf<SuperPowers>(game, "SuperPowers"); }
LevelSystemGamePlay& level(ShippedGame& game) { return componentOf<LevelSystemGamePlay>(game, "LevelSystemGamePlay"); }
ShopSysten& shop(ShippedGame& game) { return componentOf<ShopSysten>(game, "ShopSysten"); }

TEST(Savers, TheFirstStartWritesTheGameplayValuesAndTheMenuLoadsThem)
{
    ShippedGame game;
    ASSERT_NO_FATAL_FAILURE(game.open(content::kLoadingScene));
    ASSERT_TRUE(game.runner().stepUntil([&] { return game.world().activeScene() == content::kMainGamePlayScene; }, 120))
        << "the first start goes straight to play";
    game.step(2);
    EXPECT_EQ(game.store().getInt("PlayingFirstTime"), 1);
    EXPECT_FLOAT_EQ(game.store().getFloat("Money"), FirstRunValues::Money);
    EXPECT_EQ(game.store().getInt("Tickets"), FirstRunValues::Tickets);
    EXPECT_EQ(game.store().getInt("PunchPowerCounts"), FirstRunValues::PunchPowerCounts);
    EXPECT_EQ(game.store().getInt("KeyCounts"), FirstRunValues::KeyCounts);
    EXPECT_EQ(game.store().getInt("WatchCounts"), FirstRunValues::WatchCounts);
    EXPECT_EQ(game.store().getInt("MyLevel"), 1);
    game.close();

    game.prepare([](engine::KeyValueStore& store) { store.setFloat("Money", 321); });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    EXPECT_FLOAT_EQ(money(game).Money, 321);
    EXPECT_EQ(tickets(game).Tickets, FirstRunValues::Tickets);
    EXPECT_EQ(shop(game).SelectedToSave(), 0);
    EXPECT_EQ(game.store().getInt("CoilixSkin"), 0);
    EXPECT_EQ(game.store().getInt("BackGroundSkin"), 0);
}

// The menu opened first on a fresh install (a first start killed after the loading scene marked its own
// step) writes the gameplay saver's first-run values too, with the mark: the gameplay saver then loads the
// level and the three starter boosters instead of nothing.
TEST(Savers, WhicheverSaverComesFirstWritesEveryFirstRunValueWithTheMark)
{
    ShippedGame game;
    game.prepare([](engine::KeyValueStore& store) { store.setInt("PlayingFirstTimeLoading", 1); });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    {
        // In the file at once, as a kill now would leave it.
        const engine::KeyValueStore file(game.storeFile());
        EXPECT_EQ(file.getInt("PlayingFirstTime"), 1);
        for (std::string_view key : FirstRunValues::Keys)
            EXPECT_TRUE(file.hasKey(key)) << key;
    }
    EXPECT_FLOAT_EQ(money(game).Money, FirstRunValues::Money);
    game.close();

    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    EXPECT_EQ(powers(game).PunchPowerCounts(), FirstRunValues::PunchPowerCounts);
    EXPECT_EQ(powers(game).KeyCounts(), FirstRunValues::KeyCounts);
    EXPECT_EQ(powers(game).WatchCounts(), FirstRunValues::WatchCounts);
    EXPECT_EQ(level(game).MyLevel, FirstRunValues::MyLevel);
    EXPECT_FLOAT_EQ(money(game).Money, FirstRunValues::Money);
}

TEST(Savers, TheGameplaySaverLoadsBeforeTheSceneComponentsAwake)
{
    ShippedGame game;
    game.prepare([](engine::KeyValueStore& store) {
        store.setInt("PlayingFirstTime", 1);
        store.setInt("MyLevel", 35);
    });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    EXPECT_EQ(level(game).MyLevel, 35);
    // LevelSystemGamePlay marks a hard level in its own awake: it must already have seen level 35 there.
    EXPECT_EQ(game.store().getInt("HardLevel"), 1);
}

// Level 17: the timer booster is unlocked and the extra slot's video is offered.
TEST(Savers, ARestartKeepsCoinsTicketsAndBoostersChangedInPlay)
{
    ShippedGame game;
    game.prepareAtLevel(17);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    const float coinsBefore = money(game).Money;
    // The extra slot's video is paid with the player's ticket; the timer booster spends one of its own.
    ASSERT_NO_FATAL_FAILURE(game.tap("PlusOnAD_Button"));
    ASSERT_NO_FATAL_FAILURE(game.tap("TimerHave/Use"));
    EXPECT_EQ(tickets(game).Tickets, FirstRunValues::Tickets - 1);
    EXPECT_EQ(powers(game).WatchCounts(), FirstRunValues::WatchCounts - 1);
    ASSERT_TRUE(testing_support::succeeded(testsupport::playToWin(game.runner())));
    // Every coin of the reward reaches the counter.
    game.stepSeconds(2);
    const float coinsAfter = money(game).Money;
    EXPECT_GT(coinsAfter, coinsBefore);
    EXPECT_FLOAT_EQ(game.store().getFloat("Money"), coinsBefore) << "saved before the window closed";

    // The window closes without a pause or focus change first.
    ASSERT_NO_FATAL_FAILURE(game.restart());
    EXPECT_FLOAT_EQ(money(game).Money, coinsAfter);
    EXPECT_EQ(powers(game).PunchPowerCounts(), FirstRunValues::PunchPowerCounts);
    EXPECT_EQ(powers(game).KeyCounts(), FirstRunValues::KeyCounts);
    EXPECT_EQ(powers(game).WatchCounts(), FirstRunValues::WatchCounts - 1);
    EXPECT_EQ(tickets(game).Tickets, FirstRunValues::Tickets - 1);
    EXPECT_EQ(level(game).MyLevel, 17);
}

TEST(Savers, EveryFocusAndPauseChangeSaves)
{
    struct Change {
        const char* name;
        bool pause;
        bool value;
    };
    const Change changes[] = { { "focus lost", false, false }, { "focus gained", false, true }, { "paused", true, true },
        { "resumed", true, false } };
    ShippedGame game;
    game.prepareAtLevel(8);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    float coins = money(game).Money;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        coins += 10;
        money(game).Money = coins;
        EXPECT_FLOAT_EQ(game.store().getFloat("Money"), coins - 10);
        if (change.pause)
            game.world().setApplicationPaused(change.value);
        else
            game.world().setApplicationFocused(change.value);
        EXPECT_FLOAT_EQ(game.store().getFloat("Money"), coins);
    }
}

TEST(Savers, OwnedKeysAreOverwrittenFromMemoryAndOthersAreLeftAlone)
{
    ShippedGame game;
    game.prepareAtLevel(8);
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    const float coins = money(game).Money;
    // A direct write of an owned key is lost at the next save; the in-memory value wins.
    game.store().setFloat("Money", 9999);
    game.store().setInt("Hearts", 3);
    game.store().deleteKey("CoilixSkin");
    componentOf<InsideGamePlayerPrefsSaver>(game, "InsideGamePlayerPrefsSaver").Save();
    EXPECT_FLOAT_EQ(game.store().getFloat("Money"), coins);
    EXPECT_EQ(game.store().getInt("Hearts"), 3);
    EXPECT_FALSE(game.store().hasKey("CoilixSkin"));
}

// The energy ladder's punch stage adds to the stored count, which the menu saver does not own.
TEST(Savers, BoostersGrantedInTheMenuReachTheNextLevel)
{
    ShippedGame game;
    game.prepareAtLevel(25);
    game.prepare([](engine::KeyValueStore& store) {
        store.setInt("PunchPowerCounts", 2);
        // Stage 0 (20, coins) and stage 1 (85, a punch).
        store.setInt("Energy", 105);
        store.setInt("WhichTime", 0);
    });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    EXPECT_EQ(game.store().getInt("PunchPowerCounts"), 3) << "stage 1 of the ladder is a punch";
    componentOf<PlayerPrefsSaver>(game, "PlayerPrefsSaver").Save();
    game.closeMenuPopUps();
    ASSERT_NO_FATAL_FAILURE(game.tap("PlayButton"));
    ASSERT_TRUE(game.runner().stepUntil([&] { return game.world().activeScene() == content::kMainGamePlayScene; }, 120));
    game.step(2);
    EXPECT_EQ(powers(game).PunchPowerCounts(), 3);
}

TEST(Savers, ShopOwnershipOnlyGrowsAndTheFreeBackgroundOnViewIsStored)
{
    ShippedGame game;
    game.prepare([](engine::KeyValueStore& store) {
        store.setInt("PlayingFirstTime", 1);
        store.setInt("Bought4", 1);
        store.setInt("BoughtBack12", 1);
    });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainMenuScene));
    ShopSysten& looks = shop(game);
    EXPECT_EQ(looks.boughtSkin(4), 1);
    EXPECT_EQ(looks.boughtBack(12), 1);

    looks.restoreBoughtSkin(4, 0); // forgotten in memory: the stored flag must stay
    looks.restoreBoughtSkin(9, 1);
    looks.restoreBoughtBack(18, 1);
    looks.restoreInUse(8, 17);
    PlayerPrefsSaver& saver = componentOf<PlayerPrefsSaver>(game, "PlayerPrefsSaver");
    saver.Save();
    EXPECT_EQ(game.store().getInt("Bought4"), 1);
    EXPECT_EQ(game.store().getInt("Bought9"), 1);
    EXPECT_EQ(game.store().getInt("BoughtBack18"), 1);
    EXPECT_FALSE(game.store().hasKey("Bought5"));
    EXPECT_EQ(game.store().getInt("CoilixSkin"), 8);
    EXPECT_EQ(game.store().getInt("BackGroundSkin"), 17);

    looks.SelectWhoInbacks(0);
    saver.Save();
    EXPECT_EQ(game.store().getInt("BackGroundSkin"), 0);
}

// The shipped scene sets every link (its link check refuses one without); a saver whose link is gone later
// still keeps what it cannot read.
TEST(Savers, AnEmptyReferenceIsReportedAndItsKeysKeepTheirValues)
{
    ShippedGame game;
    game.prepareAtLevel(8);
    game.prepare([](engine::KeyValueStore& store) { store.setInt("Tickets", 6); });
    ASSERT_NO_FATAL_FAILURE(game.open(content::kMainGamePlayScene));
    auto& saver = componentOf<InsideGamePlayerPrefsSaver>(game, "InsideGamePlayerPrefsSaver");
    tickets(game).Tickets = 2;
    saver.ticketSystem = {};
    saver.Save();
    EXPECT_EQ(game.store().getInt("Tickets"), 6);
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning,
        "InsideGamePlayerPrefsSaver: no TicketSystem set in the scene; its keys are left as stored"));
}

}
