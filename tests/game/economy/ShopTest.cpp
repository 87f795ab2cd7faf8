// The shop of spring skins and backgrounds with the menu saver: buying, coins short, the choice in use, the
// badges and locks, the background backdrop and the arena of a level.
#include "game/economy/ArenaSystem.h"
#include "game/economy/BackGroundSystem.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/economy/TicketSystem.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the shop and the two systems that show its results in a level, each through the key-value
// store. A shop test writes keys, calls open() to build and load the menu, selects or buys, and
// steps a frame so the controls catch up; the saver carries purchases back to the store. The
// background and arena tests write their keys, build a small world and read which objects and
// materials are in use. Objects made by this helper start inactive, so finding one active means
// the tested code showed it.
engine::GameObject& hidden(engine::World& world, const std::string& name)
{
    auto& object = world.createObject(name);
    object.setActive(false);
    return object;
}

// The menu's shop as a scene holds it: previews, badges, locks (shown, as the scene gives them), buy controls,
// price texts, the not-enough-coins panel and the saver on "PlayerPrefsSaver".
class Shop : public ::testing::Test {
protected:
    Shop()
        : world(engine::WorldSettings { .store = store })
        , runner(world)
    {
        // Written before the world is built, so the components find it when they first read the
        // store.
        store->setInt("PlayingFirstTime", 1);
    }

    void open(float coins)
    {
        // The balance goes in through the store and not into the Money field, so loading is tested
        // too. Other keys that a test wants loaded have to be written before this call as well.
        store->setFloat("Money", coins);
        world.build([&] {
            // The saver is added before the systems it points to exist; its references are filled
            // in further down, within the same build pass.
            auto& saver = world.createObject("PlayerPrefsSaver").addComponent<PlayerPrefsSaver>();
            money = &world.createObject("MoneySystem").addComponent<MoneySystem>();
            auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
            shop = &world.createObject("ShopSysten").addComponent<ShopSysten>();
            saver.moneySystem = *money;
            saver.ticketSystem = tickets;
            saver.shopSysten = *shop;
            shop->moneySystem = *money;
            // The field names count from one and the indices from zero: Cost4 is the price of skin
            // 3, Cost6 that of skin 5, and backsCost2 that of background 1.
            shop->Cost4 = 300;
            shop->Cost6 = 900;
            shop->backsCost2 = 150;
            shop->backsCost3 = 250;
            for (int i = 0; i < ShopSysten::SkinCount; ++i) {
                shop->Springs.emplace_back(hidden(world, "Preview" + std::to_string(i)));
                shop->buttonsPos.emplace_back(world.createObject("Skin" + std::to_string(i)));
                // Index 0 is owned from the start and has no lock, so the lock lists are shifted
                // by one: the lock of skin 3 is locks[2].
                if (i > 0)
                    shop->locks.emplace_back(world.createObject("Lock" + std::to_string(i)));
            }
            for (int i = 0; i < ShopSysten::BackCount; ++i) {
                shop->materials.push_back(engine::makeMaterial("Back" + std::to_string(i), glm::vec4(1)));
                shop->buttonsPosbacks.emplace_back(world.createObject("Back" + std::to_string(i)));
                if (i > 0)
                    shop->locksbacks.emplace_back(world.createObject("BackLock" + std::to_string(i)));
            }
            auto& preview = world.createObject("BackPreview");
            // The preview starts without a material, so a background found on it later was put
            // there by the shop.
            shop->mesh = preview.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Quad), nullptr);
            shop->Selected = world.createObject("Selected");
            shop->Selectedbacks = world.createObject("Selectedbacks");
            shop->SelectedNow = hidden(world, "SelectedNow");
            shop->SelectedNowbacks = hidden(world, "SelectedNowbacks");
            shop->Buy = hidden(world, "Buy");
            shop->Buybacks = hidden(world, "Buybacks");
            shop->cost_Inside = world.createObject("Cost").addComponent<engine::UiText>();
            shop->cost_Insidebacks = world.createObject("CostBacks").addComponent<engine::UiText>();
            shop->MoneyPanel = hidden(world, "MoneyPanel");
        });
        // One frame lets the loaded state reach the controls before a test looks at them.
        runner.step();
    }

    // Must stay above the world: members are initialised in the order of their declaration, and
    // the world's constructor takes this pointer.
    std::shared_ptr<engine::KeyValueStore> store { std::make_shared<engine::KeyValueStore>() };
    engine::World world;
    engine::HeadlessRunner runner;
    engine::CapturingLog log;
    // Null until open() has run; the world owns the component.
    ShopSysten* shop { nullptr };
    MoneySystem* money { nullptr };
};

TEST_F(Shop, BuyingASkinChargesStoresAtOnceAndPutsItInUseTheNextFrame)
{
    open(500);
    // This only puts the skin on view. The buttons, price and preview follow in the next frame,
    // hence the step.
    shop->SelectWho(3);
    runner.step();
    EXPECT_TRUE(shop->Buy->activeSelf());
    EXPECT_FALSE(shop->SelectedNow->activeSelf());
    EXPECT_EQ(shop->cost_Inside->text, "300");
    EXPECT_TRUE(shop->Springs[3]->activeSelf());
    EXPECT_FALSE(shop->Springs[0]->activeSelf());
    EXPECT_EQ(shop->Selected->transform().position(), shop->buttonsPos[3]->transform().position());

    shop->BuyIt();
    // 500 - 300 leaves 200, and the store must agree at once, with no frame between the purchase
    // and these checks.
    EXPECT_EQ(money->Money, 200.0f);
    EXPECT_EQ(store->getInt("Bought4"), 1);
    EXPECT_EQ(store->getFloat("Money"), 200.0f);
    EXPECT_EQ(shop->SelectedToSave, 0); // in use from the next refresh on
    runner.step();
    EXPECT_EQ(shop->SelectedToSave, 3);
    EXPECT_TRUE(shop->SelectedNow->activeSelf());
    EXPECT_FALSE(shop->Buy->activeSelf());
    // locks[2] belongs to skin 3, just bought, and opens; locks[4] belongs to skin 5, not bought,
    // and stays.
    EXPECT_FALSE(shop->locks[2]->activeSelf());
    EXPECT_TRUE(shop->locks[4]->activeSelf());
    EXPECT_FALSE(shop->MoneyPanel->activeSelf());
}

TEST_F(Shop, CoinsShortShowsThePanelBuysNothingAndStillSaves)
{
    open(500);
    // Skin 5 costs 900 and the balance is 500, so the purchase has to be refused.
    shop->SelectWho(5);
    runner.step();
    shop->BuyIt();
    EXPECT_TRUE(shop->MoneyPanel->activeSelf());
    EXPECT_EQ(money->Money, 500.0f);
    EXPECT_EQ(shop->Bought6, 0);
    // The refused purchase leaves no key behind, not even one holding 0, although the save did
    // run.
    EXPECT_FALSE(store->hasKey("Bought6"));
    EXPECT_EQ(store->getFloat("Money"), 500.0f); // the saver ran
    runner.step();
    // Looking at a skin that is not owned does not put it in use, even after the next refresh.
    EXPECT_EQ(shop->SelectedToSave, 0);
}

TEST_F(Shop, TheChoiceInUseStaysWhileAnUnownedSkinIsOnView)
{
    // Ownership counts from one and the choice from zero, so Bought6 and CoilixSkin 5 mean the
    // same skin. Both are written before open() so that they are loaded.
    store->setInt("Bought6", 1);
    store->setInt("CoilixSkin", 5);
    open(0);
    EXPECT_EQ(shop->SelectedToSave, 5);
    // Skin 7 is not owned: it is offered for sale while skin 5 stays in use.
    shop->SelectWho(7);
    runner.step();
    EXPECT_EQ(shop->SelectedToSave, 5);
    EXPECT_TRUE(shop->Buy->activeSelf());
    // Skin 0 needs no purchase, so it goes into use at the next refresh even with a balance of 0.
    shop->SelectWho(0);
    runner.step();
    EXPECT_EQ(shop->SelectedToSave, 0);
    EXPECT_TRUE(shop->SelectedNow->activeSelf());
    EXPECT_EQ(shop->cost_Inside->text, "0");
}

TEST_F(Shop, BackgroundZeroOnViewShowsTheBadgeAndSavesAsZero)
{
    // BoughtBack3 is the ownership of background 2, which the next key puts in use.
    store->setInt("BoughtBack3", 1);
    store->setInt("BackGroundSkin", 2);
    open(0);
    // Already painted after open(), so the saved choice is applied without a selection.
    EXPECT_EQ(shop->mesh->material(), shop->materials[2]);
    shop->SelectWhoInbacks(1);
    runner.step();
    EXPECT_EQ(shop->cost_Insidebacks->text, "150"); // background index 1 is priced by backsCost2
    EXPECT_TRUE(shop->Buybacks->activeSelf());
    EXPECT_EQ(shop->SelectedToSaveBacks, 2);
    // locksbacks[0] belongs to background 1, still unowned; locksbacks[1] belongs to background 2,
    // which is owned.
    EXPECT_TRUE(shop->locksbacks[0]->activeSelf());
    EXPECT_FALSE(shop->locksbacks[1]->activeSelf());

    shop->SelectWhoInbacks(0);
    runner.step();
    EXPECT_TRUE(shop->SelectedNowbacks->activeSelf());
    EXPECT_FALSE(shop->Buybacks->activeSelf());
    // The field keeps 2 although background 0 now carries the badge, yet the save below writes 0.
    // What is saved therefore depends on the background on view and is no plain copy of this
    // field.
    EXPECT_EQ(shop->SelectedToSaveBacks, 2);
    world.find("PlayerPrefsSaver")->getComponent<PlayerPrefsSaver>()->Save();
    EXPECT_EQ(store->getInt("BackGroundSkin"), 0);
}

TEST_F(Shop, BuyingABackgroundAndTheRangeWarnings)
{
    open(400);
    // Background 2 costs 250, so 400 falls to 150.
    shop->SelectWhoInbacks(2);
    runner.step();
    shop->BuyItBacks();
    EXPECT_EQ(money->Money, 150.0f);
    EXPECT_EQ(store->getInt("BoughtBack3"), 1);
    runner.step();
    EXPECT_EQ(shop->SelectedToSaveBacks, 2);
    EXPECT_EQ(shop->mesh->material(), shop->materials[2]);

    shop->SelectWho(0);
    // Skin 0 has nothing to buy, so the call warns. No step is needed in between, because the
    // purchase reads the selection directly.
    shop->BuyIt();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SelectedWho is out of range."));
    // No background can be bought under this index. The frame after the purchase shows that the
    // refresh copes with the index too, and the balance stays at 150.
    shop->SelectWhoInbacks(18);
    shop->BuyItBacks();
    runner.step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SelectedWhobacks is out of range."));
    EXPECT_EQ(money->Money, 150.0f);
}

TEST(BackGround, PaintsTheBackgroundInUseAndItsScenery)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    engine::CapturingLog log;
    // Written before the build, because the checks follow it without a step: the backdrop must be
    // painted by the end of the build pass.
    world.store().setInt("BackGroundSkin", 2);
    BackGroundSystem* back = nullptr;
    world.build([&] {
        auto& object = world.createObject("BackGround");
        back = &object.addComponent<BackGroundSystem>();
        back->bc = object.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Quad), nullptr);
        for (int i = 0; i < 3; ++i) {
            back->skins.push_back(engine::makeMaterial("Back" + std::to_string(i), glm::vec4(1)));
            back->decorations.emplace_back(world.createObject("Scenery" + std::to_string(i)));
        }
    });
    EXPECT_EQ(back->bc->material(), back->skins[2]);
    EXPECT_FALSE(back->decorations[0]->activeSelf());
    EXPECT_TRUE(back->decorations[2]->activeSelf());
    world.store().setInt("BackGroundSkin", 0);
    // Recheck reads the key again, so a new choice is painted in the same world.
    back->Recheck();
    EXPECT_EQ(back->bc->material(), back->skins[0]);
    // Only indices 0 to 2 exist here. The backdrop must keep the last valid material, that of
    // background 0, and log a warning.
    world.store().setInt("BackGroundSkin", 7);
    back->Recheck();
    EXPECT_EQ(back->bc->material(), back->skins[0]);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "BackGroundSystem has no background 7; the backdrop is left as it is."));
}

// One row of the arena table: the stored level and hard flag, then which objects must be visible.
struct ArenaCase {
    int level;
    int hard;
    bool simpleShown, hardShown, laterShown, thingsShown;
};

TEST(Arena, BackdropByLevelAndKind)
{
    // The hard flag picks between the first two arenas at levels 12 and 15, but at 36 and 40 the
    // later arena is shown whatever the flag says. The extra things follow the flag alone: level
    // 40 with flag 1 shows them together with the later arena.
    const ArenaCase cases[] = {
        { 12, 0, true, false, false, false },
        { 15, 1, false, true, false, true },
        { 36, 0, false, false, true, false },
        { 40, 1, false, false, true, true },
    };
    for (const ArenaCase& c : cases) {
        SCOPED_TRACE(c.level);
        // A new world for each row, so no object shown by an earlier row can carry over.
        engine::World world;
        engine::HeadlessRunner runner(world);
        world.store().setInt("MyLevel", c.level);
        world.store().setInt("HardLevel", c.hard);
        ArenaSystem* arena = nullptr;
        world.build([&] {
            arena = &world.createObject("ArenaSystem").addComponent<ArenaSystem>();
            // All four start hidden, so each visible one was turned on by the arena system.
            arena->SimpleArena = hidden(world, "SimpleArena");
            arena->HardLevelArena = hidden(world, "HardLevelArena");
            arena->HarderArenaAfter35Lvl = hidden(world, "HarderArena");
            arena->HardLevelThings.emplace_back(hidden(world, "Spikes"));
        });
        runner.step();
        EXPECT_EQ(arena->SimpleArena->activeSelf(), c.simpleShown);
        EXPECT_EQ(arena->HardLevelArena->activeSelf(), c.hardShown);
        EXPECT_EQ(arena->HarderArenaAfter35Lvl->activeSelf(), c.laterShown);
        EXPECT_EQ(arena->HardLevelThings[0]->activeSelf(), c.thingsShown);
    }
}

}
