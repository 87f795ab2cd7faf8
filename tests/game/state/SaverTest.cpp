// The two savers: first-run values, restarts through a shared store, and which keys each one owns.
#include "game/state/FirstRunValues.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "game/state/PlayerPrefsSaver.h"
#include "game/economy/ShopSysten.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Handles to the components of one gameplay scene, so a test can change the values in memory and
// compare them with the store.
struct GameplayScene {
    engine::Ref<InsideGamePlayerPrefsSaver> saver;
    engine::Ref<MoneySystem> money;
    engine::Ref<TicketSystem> tickets;
    engine::Ref<SuperPowers> powers;
    engine::Ref<LevelSystemGamePlay> level;
};

// The menu has a shop in place of the boosters and the level. This difference decides which keys
// its saver may write.
struct MenuScene {
    engine::Ref<PlayerPrefsSaver> saver;
    engine::Ref<MoneySystem> money;
    engine::Ref<TicketSystem> tickets;
    engine::Ref<ShopSysten> shop;
};

// Fixture that plays a restart by building a second world on the same store. What survives must
// have gone through the store, because the components of the two worlds are separate objects.
class SaverTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> newWorld()
    {
        // The world gets a share of the store, not a copy of its contents, so the values outlive
        // any single world.
        return std::make_unique<engine::World>(engine::WorldSettings { .store = store });
    }

    // As a scene editor lays it out: the saver object first, so it loads before the others awake.
    GameplayScene buildGameplay(engine::World& world)
    {
        GameplayScene scene;
        world.build([&] {
            auto& saver = world.createObject("InsideGamePlayerPrefsSaver").addComponent<InsideGamePlayerPrefsSaver>();
            auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
            auto& powers = world.createObject("SuperPowers").addComponent<SuperPowers>();
            // These are the values a scene starts with in memory. On a fresh install the saver
            // writes them out; once the first run is marked as done, loading replaces them with
            // what is stored.
            powers.PunchPowerCounts = FirstRunValues::PunchPowerCounts;
            powers.KeyCounts = FirstRunValues::KeyCounts;
            powers.WatchCounts = FirstRunValues::WatchCounts;
            auto& level = world.createObject("LevelSystemGamePlay").addComponent<LevelSystemGamePlay>();
            level.MyLevel = FirstRunValues::MyLevel;
            // The saver is created first, so its references can be filled in only after the other
            // components exist, but still within the same build.
            saver.moneySystem = money;
            saver.ticketSystem = tickets;
            saver.superPowers = powers;
            saver.levelSystemGamePlay = level;
            scene = { saver, money, tickets, powers, level };
        });
        return scene;
    }

    // Creates the saver first, like the gameplay scene, but sets no starting values on the
    // components.
    MenuScene buildMenu(engine::World& world)
    {
        MenuScene scene;
        world.build([&] {
            auto& saver = world.createObject("PlayerPrefsSaver").addComponent<PlayerPrefsSaver>();
            auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
            auto& shop = world.createObject("ShopSysten").addComponent<ShopSysten>();
            saver.moneySystem = money;
            saver.ticketSystem = tickets;
            saver.shopSysten = shop;
            scene = { saver, money, tickets, shop };
        });
        return scene;
    }

    // Collects the log messages for the length of a test, so a warning can be checked by its level
    // and text.
    engine::CapturingLog log;
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
};

TEST_F(SaverTest, FreshInstallGameplaySceneWritesItsValuesAndTheMenuLoadsThem)
{
    {
        // The inner block ends the first world before the second one is made, as leaving one scene
        // for another would.
        auto world = newWorld();
        buildGameplay(*world);
        EXPECT_EQ(store->getInt("PlayingFirstTime"), 1);
        EXPECT_FLOAT_EQ(store->getFloat("Money"), FirstRunValues::Money);
        EXPECT_EQ(store->getInt("Tickets"), FirstRunValues::Tickets);
        EXPECT_EQ(store->getInt("PunchPowerCounts"), FirstRunValues::PunchPowerCounts);
        EXPECT_EQ(store->getInt("KeyCounts"), FirstRunValues::KeyCounts);
        EXPECT_EQ(store->getInt("WatchCounts"), FirstRunValues::WatchCounts);
        EXPECT_EQ(store->getInt("MyLevel"), 1);
        world->shutdown();
    }
    // 321 is written between the two scenes so that the menu's amount can come only from the
    // store. If the menu applied the first-run values again, it would show those instead.
    store->setFloat("Money", 321);
    auto world = newWorld();
    MenuScene menu = buildMenu(*world);
    EXPECT_FLOAT_EQ(menu.money->Money, 321);
    EXPECT_EQ(menu.tickets->Tickets, FirstRunValues::Tickets);
    EXPECT_EQ(menu.shop->SelectedToSave, 0);
    EXPECT_EQ(store->getInt("CoilixSkin"), 0);
    EXPECT_EQ(store->getInt("BackGroundSkin"), 0);
}

TEST_F(SaverTest, OnlyTheFirstSaverOfAFreshInstallWritesFirstRunValues)
{
    auto first = newWorld();
    // Both savers use the same PlayingFirstTime mark, so whichever scene opens first takes the
    // first run and the other just loads.
    buildMenu(*first);
    EXPECT_EQ(store->getInt("PlayingFirstTime"), 1);
    EXPECT_FLOAT_EQ(store->getFloat("Money"), FirstRunValues::Money);
    first->shutdown();

    // The gameplay saver now loads: the boosters the menu never wrote read 0, but the level still counts from 1.
    auto second = newWorld();
    GameplayScene play = buildGameplay(*second);
    // The builder gave this scene the first-run count, so reading 0 proves that loading replaced
    // it with the missing key's value. The level is treated differently because there is no level
    // 0.
    EXPECT_EQ(play.powers->PunchPowerCounts, 0);
    EXPECT_EQ(play.level->MyLevel, 1);
    EXPECT_FLOAT_EQ(play.money->Money, FirstRunValues::Money);
}

TEST_F(SaverTest, LoadRunsBeforeTheSceneComponentsAwake)
{
    // With the mark already set, the saver loads instead of writing first-run values, which would
    // replace the 35 below.
    store->setInt("PlayingFirstTime", 1);
    store->setInt("MyLevel", 35);
    auto world = newWorld();
    GameplayScene play = buildGameplay(*world);
    EXPECT_EQ(play.level->MyLevel, 35);
    // LevelSystemGamePlay marks a hard level in its own awake: it must already have seen level 35 there.
    EXPECT_EQ(store->getInt("HardLevel"), 1);
}

TEST_F(SaverTest, RestartKeepsCoinsAndBoostersChangedInPlay)
{
    {
        auto world = newWorld();
        GameplayScene play = buildGameplay(*world);
        engine::HeadlessRunner runner(*world);
        runner.step(3);
        play.money->Money += 55;
        play.powers->PunchPowerCounts = 4;
        // Zero is a real count here. It must come back as 0 and not be taken for a missing value
        // and refilled from the first-run numbers.
        play.powers->WatchCounts = 0;
        play.tickets->Tickets = 7;
        play.level->MyLevel = 12;
        // The window closes without a pause or focus change first.
        world->shutdown();
    }
    auto world = newWorld();
    GameplayScene play = buildGameplay(*world);
    EXPECT_FLOAT_EQ(play.money->Money, FirstRunValues::Money + 55);
    EXPECT_EQ(play.powers->PunchPowerCounts, 4);
    // The key count was not touched in play, so it shows that saving the changed values leaves
    // their neighbours as they were.
    EXPECT_EQ(play.powers->KeyCounts, FirstRunValues::KeyCounts);
    EXPECT_EQ(play.powers->WatchCounts, 0);
    EXPECT_EQ(play.tickets->Tickets, 7);
    EXPECT_EQ(play.level->MyLevel, 12);
}

TEST_F(SaverTest, EveryFocusAndPauseChangeSaves)
{
    // The pause field picks which of the two world calls is made, and value is passed to it. The
    // four rows cover both directions of both events.
    struct Change {
        const char* name;
        bool pause;
        bool value;
    };
    const Change changes[] = { { "focus lost", false, false }, { "focus gained", false, true }, { "paused", true, true },
        { "resumed", true, false } };
    auto world = newWorld();
    GameplayScene play = buildGameplay(*world);
    float coins = FirstRunValues::Money;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The amount grows by 10 per row, so each save has to write a new number. With one amount
        // throughout, the first save would make the later rows pass.
        coins += 10;
        play.money->Money = coins;
        // The store must still hold the previous amount here, which shows that changing the money
        // in memory does not save it. The write comes from the event that follows.
        EXPECT_FLOAT_EQ(store->getFloat("Money"), coins - 10);
        if (change.pause)
            world->setApplicationPaused(change.value);
        else
            world->setApplicationFocused(change.value);
        EXPECT_FLOAT_EQ(store->getFloat("Money"), coins);
    }
}

TEST_F(SaverTest, OwnedKeysAreOverwrittenFromMemoryAndOthersAreLeftAlone)
{
    auto world = newWorld();
    GameplayScene play = buildGameplay(*world);
    // A direct write of an owned key is lost at the next save; the in-memory value wins.
    store->setFloat("Money", 9999);
    // Hearts belongs to neither the money nor any other component this saver refers to, so a save
    // has to leave it at 3.
    store->setInt("Hearts", 3);
    play.saver->Save();
    EXPECT_FLOAT_EQ(store->getFloat("Money"), FirstRunValues::Money);
    EXPECT_EQ(store->getInt("Hearts"), 3);
    // The key is tested for existence, because reading a missing number could look the same as a
    // stored 0. The skin belongs to the menu's saver.
    EXPECT_FALSE(store->hasKey("CoilixSkin"));
}

TEST_F(SaverTest, BoostersGrantedInTheMenuReachTheNextGameplayScene)
{
    store->setInt("PlayingFirstTime", 1);
    // The stored 2 plus the reward of 3 must arrive as 5. If the menu saver wrote boosters from
    // memory, either the save or the shutdown below would lose the reward.
    store->setInt("PunchPowerCounts", 2);
    {
        auto world = newWorld();
        MenuScene menu = buildMenu(*world);
        // A menu reward writes the count straight to the store; the menu saver does not own it.
        store->setInt("PunchPowerCounts", store->getInt("PunchPowerCounts") + 3);
        menu.saver->Save();
        world->shutdown();
    }
    auto world = newWorld();
    GameplayScene play = buildGameplay(*world);
    EXPECT_EQ(play.powers->PunchPowerCounts, 5);
}

TEST_F(SaverTest, ShopOwnershipOnlyGrowsAndTheFreeBackgroundOnViewIsStored)
{
    store->setInt("PlayingFirstTime", 1);
    store->setInt("Bought4", 1);
    store->setInt("BoughtBack12", 1);
    auto world = newWorld();
    MenuScene menu = buildMenu(*world);
    EXPECT_EQ(menu.shop->Bought4, 1);
    EXPECT_EQ(menu.shop->BoughtBack12, 1);

    menu.shop->Bought4 = 0; // forgotten in memory: the stored flag must stay
    // Ownership is saved by writing the flags that are 1 and skipping those that are 0. So Bought9
    // is added, Bought4 keeps its stored 1, and Bought5 gets no key at all.
    menu.shop->Bought9 = 1;
    menu.shop->BoughtBack18 = 1;
    menu.shop->SelectedToSave = 8;
    menu.shop->SelectedToSaveBacks = 17;
    // The stored background depends on two fields, the one chosen to be saved and the one on view.
    // Here both are 17, so 17 is stored.
    menu.shop->SelectedWhobacks = 17;
    menu.saver->Save();
    EXPECT_EQ(store->getInt("Bought4"), 1);
    EXPECT_EQ(store->getInt("Bought9"), 1);
    EXPECT_EQ(store->getInt("BoughtBack18"), 1);
    EXPECT_FALSE(store->hasKey("Bought5"));
    EXPECT_EQ(store->getInt("CoilixSkin"), 8);
    EXPECT_EQ(store->getInt("BackGroundSkin"), 17);

    // Now they differ: the chosen one is still 17 but the free background 0 is on view, and 0 is
    // what gets stored.
    menu.shop->SelectedWhobacks = 0;
    menu.saver->Save();
    EXPECT_EQ(store->getInt("BackGroundSkin"), 0);
}

TEST_F(SaverTest, AnEmptyReferenceIsReportedAndItsKeysKeepTheirValues)
{
    // The first run is marked as done so that first-run values cannot overwrite the 6 tickets, and
    // what is left to observe is the save itself.
    store->setInt("PlayingFirstTime", 1);
    store->setInt("Tickets", 6);
    auto world = newWorld();
    InsideGamePlayerPrefsSaver* saver = nullptr;
    // The saver is built alone, with none of its references set. Loading and saving must both get
    // through that, and the tickets must stay 6 instead of being replaced by 0.
    world->build([&] { saver = &world->createObject("Saver").addComponent<InsideGamePlayerPrefsSaver>(); });
    saver->Save();
    EXPECT_EQ(store->getInt("Tickets"), 6);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
        "InsideGamePlayerPrefsSaver: no TicketSystem set in the scene; its keys are left as stored"));
}

}
