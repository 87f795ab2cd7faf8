// The shop of spring skins and backgrounds in the shipped menu, tapped as a player does: buying, coins short,
// the choice in use, the badges and locks, the menu's backdrop in the background in use, and the level's
// arena and ground.
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "content/LooksCatalog.h"
#include "game/economy/ShopSysten.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Names in the scene and the numbered save keys count from one while the tests' indices count from
// zero, so numbered("Skin", 3) gives "Skin4".
std::string numbered(const char* name, int index)
{
    return name + std::to_string(index + 1);
}

// The menu of a player at level 12 with `coins`; `saves` adds what the player owns and uses.
void openMenu(testsupport::ShippedGame& game, float coins, const std::function<void(engine::KeyValueStore&)>& saves = {})
{
    // The level, the coins and the extra saves go into the store before the menu opens, so the
    // scene is built from them rather than changed afterwards. `saves` runs after the coins are
    // written, so a "Money" it sets would win.
    game.prepareAtLevel(12);
    game.prepare([&](engine::KeyValueStore& store) {
        store.setFloat("Money", coins);
        // The default argument is an empty std::function, and calling an empty one throws
        // std::bad_function_call.
        if (saves)
            saves(store);
    });
    game.open(content::kMainMenuScene);
    // The tests tap the menu itself, so pop-ups it opens with are closed first.
    game.closeMenuPopUps();
}

// Returns the text of the label at `path`, which must name an object with a UiText. A missing
// object is reported with its path and yields an empty string, so the test goes on to its next
// check instead of dereferencing null.
std::string text(testsupport::ShippedGame& game, const std::string& path)
{
    engine::GameObject* object = game.find(path);
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_NE(object, nullptr) << path;
    return object ? object->getComponent<engine::UiText>()->text : std::string();
}

// Works like text() for the material of a mesh. The tests compare the returned reference with
// entries of content::backgroundMaterials(), so what is checked is which material is worn, not how
// it looks.
engine::MaterialRef material(testsupport::ShippedGame& game, const std::string& path)
{
    engine::GameObject* object = game.find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->getComponent<engine::MeshRenderer>()->material() : engine::MaterialRef();
}

// Gives direct access to the shop component for what no tap reaches. The menu scene must be open,
// since the result is dereferenced unchecked.
ShopSysten& shopOf(testsupport::ShippedGame& game)
{
    return *game.placed<ShopSysten>("ShopSysten");
}

// The two pages of the shop differ only in their names, prices and what their preview shows.
struct Page {
    const char* tab;
    // `cell`, like `ownedKey` below, is a prefix that numbered() completes with a number from one.
    const char* cell;
    const char* buy;
    // The badge has the same name on both pages, so the path starts with its page to tell them
    // apart.
    const char* inUse;
    // For index 3 this becomes "Bought4" or "BoughtBack4"; the stored value is 1 once the item is
    // owned.
    const char* ownedKey;
    // A whole key, not a prefix. Its value is an index from zero, so the skin owned under
    // "Bought6" is in use when "CoilixSkin" holds 5.
    const char* inUseKey;
};
// These two objects are told apart by their address, in priceOf() and in the buying test, so pass
// them by reference or pointer. A copy of kSkins would be taken for the backgrounds.
const Page kSkins { "SkinsTab", "Skin", "BuySkin", "SkinsPage/InUse", "Bought", "CoilixSkin" };
const Page kBackgrounds { "ShopTab", "Background", "BuyBackground", "ShopPage/InUse", "BoughtBack", "BackGroundSkin" };

// Prices come from the catalog, so the tests follow a change of price. `index` counts from zero
// and must lie inside the catalog of its page.
int priceOf(const Page& page, int index)
{
    return &page == &kSkins ? content::springSkins()[static_cast<std::size_t>(index)].price
                            : content::backgrounds()[static_cast<std::size_t>(index)].price;
}

// Plays one purchase per case and checks the same facts for both outcomes: `affordable` turns each
// expectation into the bought or the refused one.
TEST(Shop, BuyingChargesAndStoresAtOnceAndWearsTheItemOrShowsThatCoinsAreShort)
{
    struct Case {
        const Page* page;
        int index;
        int coinsOver; // coins held beyond the price; negative: short
    };
    // Each page gets one purchase with coins to spare and one that fails by a single coin, the
    // tightest refusal there is.
    const Case cases[] = { { &kSkins, 3, 200 }, { &kSkins, 5, -1 }, { &kBackgrounds, 2, 150 }, { &kBackgrounds, 4, -1 } };
    for (const Case& c : cases) {
        const Page& page = *c.page;
        SCOPED_TRACE(numbered(page.cell, c.index));
        const int price = priceOf(page, c.index);
        // With a price of 500 and coinsOver of -1 the player would hold 499. Whole numbers of
        // coins this small are exact in a float, so the equality checks below hold.
        const float coins = static_cast<float>(price + c.coinsOver);
        const bool affordable = c.coinsOver >= 0;
        const std::string cell = numbered(page.cell, c.index);
        const std::string ownedKey = numbered(page.ownedKey, c.index);
        // A new game for each case keeps the coins, purchases and choice of one case out of the
        // next.
        testsupport::ShippedGame game;
        openMenu(game, coins);
        game.tap(page.tab);
        game.tap(cell);
        // Fatal, because the steps after it tap this control.
        ASSERT_TRUE(game.shown(page.buy));
        EXPECT_FALSE(game.shown(page.inUse));
        EXPECT_EQ(text(game, std::string(page.buy) + "/Price"), std::to_string(price));
        EXPECT_TRUE(game.shown(cell + "/Lock"));

        game.tap(page.buy);
        EXPECT_EQ(game.shown("NotEnoughCoins"), !affordable);
        EXPECT_EQ(game.store().getInt(ownedKey), affordable ? 1 : 0) << "stored at once";
        // What is left after a purchase is exactly the surplus: price + 200 held, price paid, 200
        // kept. A refusal leaves the balance untouched.
        EXPECT_EQ(game.store().getFloat("Money"), affordable ? static_cast<float>(c.coinsOver) : coins);
        // The expected label is made from integers, since std::to_string on a float would add six
        // decimals.
        EXPECT_EQ(text(game, "Coins"), std::to_string(affordable ? c.coinsOver : price + c.coinsOver));
        EXPECT_EQ(game.shown(page.inUse), affordable);
        EXPECT_EQ(game.shown(page.buy), !affordable);
        EXPECT_EQ(game.shown(cell + "/Lock"), !affordable);
        // index + 2 is an item two cells further on: for index 3 this looks at "Skin6/Lock".
        EXPECT_TRUE(game.shown(numbered(page.cell, c.index + 2) + "/Lock")) << "only what was bought is unlocked";
        if (!affordable) {
            // The card repeats the balance the dimmed top bar shows.
            EXPECT_EQ(text(game, "NotEnoughCoins/Card/Body/Balance/CoinsOwned"), std::to_string(price + c.coinsOver));
            game.tap("NotEnoughCoinsOK");
            EXPECT_FALSE(game.shown("NotEnoughCoins"));
        }
        // Only a background changes the menu behind the shop; a skin has no such effect to check.
        if (&page == &kBackgrounds) {
            // After a refusal the backdrop is still background 0, as these saves name no
            // background in use.
            EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[affordable ? static_cast<std::size_t>(c.index) : 0])
                << "the menu's backdrop is the background in use at once";
            EXPECT_EQ(game.shown(numbered("MenuBackdrop/Scenery", c.index)), affordable);
        }
        // Restarting ends the session, so the index read next is the one that survived quitting.
        // For a refused item it has to be 0, not the index that was on view.
        game.restart();
        EXPECT_EQ(game.store().getInt(page.inUseKey), affordable ? c.index : 0) << "what was bought is in use, kept at quit";
    }
}

TEST(Shop, TheSkinOnViewShowsItsPreviewAndTheMarkerStandsOnItsButton)
{
    testsupport::ShippedGame game;
    openMenu(game, 0);
    game.tap("SkinsTab");
    // The order jumps forward and back and ends on the first skin, so a preview left on from an
    // earlier tap would be caught.
    for (int index : { 3, 8, 0 }) {
        SCOPED_TRACE(index);
        game.tap(numbered("Skin", index));
        // Looks at the whole range of previews, because the one on view must also be the only one.
        for (int other = 0; other < content::kSpringSkinCount; ++other)
            EXPECT_EQ(game.shown(numbered("SkinPreview", other)), other == index) << other;
        // One marker serves the whole grid; having the tapped button's position shows that it
        // followed the tap.
        const auto* marker = game.placed<engine::UiRect>("SkinGrid/Selected");
        const auto* button = game.placed<engine::UiRect>(numbered("Skin", index));
        EXPECT_EQ(marker->position, button->position);
    }
}

TEST(Shop, TheChoiceInUseStaysWhileAnUnownedSkinIsOnViewAndAFailedBuyStillSavesIt)
{
    testsupport::ShippedGame game;
    // Skin 6 is owned and there are no coins, so buying anything with a price must fail.
    openMenu(game, 0, [](engine::KeyValueStore& store) { store.setInt("Bought6", 1); });
    game.tap("SkinsTab");
    // Tapping an owned skin is enough to put it in use; there is no second control to confirm it.
    game.tap("Skin6");
    EXPECT_TRUE(game.shown("SkinsPage/InUse")) << "an owned skin on view is the one in use";
    // From here the skin on view (index 7) and the skin in use (index 5) differ, and the shop must
    // not mix them up.
    game.tap("Skin8");
    EXPECT_TRUE(game.shown("BuySkin"));
    game.tap("BuySkin");
    ASSERT_TRUE(game.shown("NotEnoughCoins"));
    // No restart has happened yet, so the value can only have been stored during this session. A 7
    // here would mean that looking at a skin had put it on.
    EXPECT_EQ(game.store().getInt("CoilixSkin"), 5) << "the saver ran at the failed buy, with skin 6 still in use";
    game.tap("NotEnoughCoinsOK");

    game.restart();
    // The restart opens the menu anew, and openMenu(), which closes the pop-ups the first time, is
    // not run again.
    game.closeMenuPopUps();
    game.tap("SkinsTab");
    EXPECT_TRUE(game.shown("SkinPreview6")) << "the menu opens on the skin in use";
    EXPECT_TRUE(game.shown("SkinsPage/InUse"));
    // Skin 1 has no "Bought1" in the saves, yet it counts as owned and goes into use at once.
    game.tap("Skin1");
    EXPECT_TRUE(game.shown("SkinsPage/InUse"));
    EXPECT_FALSE(game.shown("BuySkin"));
    EXPECT_EQ(shopOf(game).cost_Inside->text, "0") << "the free skin's price, under its badge";
    game.restart();
    // The store held 5 before, so this 0 was really written and is not just the reading of a key
    // never set.
    EXPECT_EQ(game.store().getInt("CoilixSkin"), 0);
}

TEST(Shop, TheBackdropPaintsTheBackgroundInUseAndTheFreeOneOnViewIsSavedAsInUse)
{
    testsupport::ShippedGame game;
    // Both lines mean the third background: the owned key counts from one, the choice in use from
    // zero.
    openMenu(game, 0, [](engine::KeyValueStore& store) {
        store.setInt("BoughtBack3", 1);
        store.setInt("BackGroundSkin", 2);
    });
    // Read before the shop is opened, so the menu itself has to paint the choice from the saves.
    EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[2]);
    for (int i = 0; i < content::kBackgroundCount; ++i)
        EXPECT_EQ(game.shown(numbered("MenuBackdrop/Scenery", i)), i == 2) << i;

    game.tap("ShopTab");
    EXPECT_EQ(material(game, "PreviewFloor"), content::backgroundMaterials()[2]) << "the shop opens on the background in use";
    // Background 2 (index 1) is not owned: the preview must follow the tap while the menu's
    // backdrop keeps index 2.
    game.tap("Background2");
    EXPECT_EQ(material(game, "PreviewFloor"), content::backgroundMaterials()[1]);
    // The backdrop has scenery of the same names, so the path says which set is meant.
    EXPECT_TRUE(game.shown("BackgroundPreviews/Scenery2"));
    EXPECT_FALSE(game.shown("BackgroundPreviews/Scenery3"));
    EXPECT_TRUE(game.shown("BuyBackground"));
    EXPECT_EQ(text(game, "BuyBackground/Price"), std::to_string(content::backgrounds()[1].price));
    EXPECT_TRUE(game.shown("Background2/Lock"));
    EXPECT_FALSE(game.shown("Background3/Lock")) << "owned";

    EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[2]) << "an unowned background on view is not put on";
    game.tap("Background1");
    EXPECT_TRUE(game.shown("ShopPage/InUse"));
    EXPECT_FALSE(game.shown("BuyBackground"));
    EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[0]) << "the free background on view is the one in use";
    // Closing and opening by hand, where other tests restart, leaves a gap in which the store is
    // read with no menu running.
    game.close();
    game.prepare([](engine::KeyValueStore& store) { EXPECT_EQ(store.getInt("BackGroundSkin"), 0) << "saved at quit"; });
    game.open(content::kMainMenuScene);
    EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[0]);
    EXPECT_TRUE(game.shown("MenuBackdrop/Scenery1"));
    // Scenery 3 was the one shown at the start, so it would be the one left over if the new choice
    // were not followed.
    EXPECT_FALSE(game.shown("MenuBackdrop/Scenery3"));
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to 10
// and 10 to 20 fail the test 10 < 10.
bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What the player reads and taps on each page stands clear of the item grid, a swatch's marks inside its cell,
// and the preview's scenery on its floor, inside the frame.
TEST(Shop, ThePagesKeepTheBuyControlClearOfTheGridAndTheSceneryOnThePreviewFloor)
{
    struct Case {
        const Page* page;
        int items;
        int onSale; // an item for sale, so that its buy control shows
    };
    // Indices 4 and 5 are unowned in these saves, which is all the buy control needs in order to
    // show; the empty balance does not hide it.
    const Case cases[] = { { &kSkins, content::kSpringSkinCount, 4 }, { &kBackgrounds, content::kBackgroundCount, 5 } };
    testsupport::ShippedGame game;
    openMenu(game, 0);
    for (const Case& c : cases) {
        const Page& page = *c.page;
        SCOPED_TRACE(page.tab);
        game.tap(page.tab);
        // The free item on view shows the in-use badge, an item for sale the buy control, in the same place.
        for (int onView : { 0, c.onSale }) {
            game.tap(numbered(page.cell, onView));
            // The status control depends on the item on view, so each page is measured twice, once
            // with its badge and once with its buy control.
            const char* status = onView == 0 ? page.inUse : page.buy;
            const auto* rect = game.placed<engine::UiRect>(status);
            ASSERT_NE(rect, nullptr) << status;
            // Compares with the whole grid, since the control could lie over a cell other than the
            // tapped one.
            for (int i = 0; i < c.items; ++i) {
                const std::string cell = numbered(page.cell, i);
                EXPECT_FALSE(overlap(rect->screenRect(), game.placed<engine::UiRect>(cell)->screenRect())) << status << " lies over " << cell;
            }
        }
    }
    // A background's swatch hints at its scenery inside its own cell.
    for (int i = 0; i < content::kBackgroundCount; ++i) {
        const std::string cell = numbered("Background", i);
        const engine::ScreenRect bounds = game.placed<engine::UiRect>(cell)->screenRect();
        for (const engine::Transform* child : game.find(cell)->transform().children()) {
            // Other children of a cell, such as its lock, are not held to this rule.
            if (child->gameObject().name() != "Mark")
                continue;
            const engine::ScreenRect mark = child->gameObject().getComponent<engine::UiRect>()->screenRect();
            // Two opposite corners are enough: with both inside an upright rectangle, the whole
            // mark is inside.
            EXPECT_TRUE(bounds.contains(mark.min) && bounds.contains(mark.max)) << "a mark of " << cell << " runs out of its cell";
        }
    }

    // The local scale serves as the size here, for the floor as for the hills.
    const glm::vec3 floor = game.find("PreviewFloor")->transform().localScale();
    engine::GameObject* previews = game.find("BackgroundPreviews");
    ASSERT_NE(previews, nullptr);
    for (int i = 0; i < content::kBackgroundCount; ++i) {
        // Only scenery made of hills is measured; backgrounds with another pattern are passed
        // over.
        if (content::backgrounds()[static_cast<std::size_t>(i)].pattern != content::SceneryPattern::Hills)
            continue;
        SCOPED_TRACE(content::backgrounds()[static_cast<std::size_t>(i)].name);
        // The search starts at the previews because the menu's backdrop has children of the same
        // names. The hills are measured without putting their background on view.
        const engine::Transform* scenery = previews->transform().find(numbered("Scenery", i));
        ASSERT_NE(scenery, nullptr);
        for (const engine::Transform* hill : scenery->children()) {
            const glm::vec3 at = hill->localPosition();
            const glm::vec3 size = hill->localScale();
            // The absolute value covers both sides at once, with the middle of the floor as zero.
            // A hill 1 wide at x = -1.5 reaches 2 and just fits a floor 4 wide; the small
            // allowance absorbs float rounding.
            EXPECT_LE(std::abs(at.x) + size.x / 2, floor.x / 2 + 1e-4f) << "a hill runs past the side of the floor";
            EXPECT_LE(std::abs(at.z) + size.z / 2, floor.z / 2 + 1e-4f) << "a hill runs past the end of the floor";
        }
    }
}

// No control of the menu reaches these items; the shipped shop guards them all the same.
TEST(Shop, ItemsOutOfRangeBuyNothingWithAWarning)
{
    testsupport::ShippedGame game;
    // The coins are there so that a purchase let through by mistake would have something to take.
    openMenu(game, 400);
    ShopSysten& s = shopOf(game);
    // The two selectors are called directly with a value beyond opposite ends: 0 below the first
    // skin, and 18 just past the last background, whose index is 17.
    s.SelectWho(0);
    s.BuyIt();
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, "SelectedWho is out of range."));
    s.SelectWhoInbacks(18);
    s.BuyItBacks();
    // One frame passes before the coin label is read, so a wrong charge would have the chance to
    // appear in it.
    game.step();
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, "SelectedWhobacks is out of range."));
    EXPECT_EQ(text(game, "Coins"), "400");
    EXPECT_EQ(game.store().getFloat("Money"), 400.0f);
}

TEST(Shop, ABackgroundPastTheLastInTheSavesLeavesTheBackdropAsBuiltWithAWarning)
{
    testsupport::ShippedGame game;
    // The count itself is the first index that is not valid: with 18 backgrounds the indices run
    // from 0 to 17.
    openMenu(game, 0, [](engine::KeyValueStore& store) { store.setInt("BackGroundSkin", content::kBackgroundCount); });
    EXPECT_EQ(material(game, "MenuBackdrop/Backdrop"), content::backgroundMaterials()[0]);
    // The message spells out 18 and 17, so it has to change together with the number of
    // backgrounds.
    EXPECT_TRUE(game.log.contains(engine::LogLevel::Warning, "Preference \"BackGroundSkin\" holds 18, outside 0 to 17; deleted, so it reads as never set"));
}

// Opens the gameplay scene once for each case and checks which arena stands there, whether the
// level is marked hard, and that the ground follows the player's choice in each arena.
TEST(Shop, TheLevelStandsOnTheGroundInUseInTheArenaOfItsLevelAndKind)
{
    struct Case {
        int level; // every fifth level is hard
        bool simpleShown, hardShown, laterShown;
    };
    // Levels 12 and 15 separate the simple arena from the hard one. At 36 and 40 the later arena
    // replaces both, although 40 is still a hard level with its badge and its stored flag.
    const Case cases[] = {
        { 12, true, false, false },
        { 15, false, true, false },
        { 36, false, false, true },
        { 40, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const bool hard = c.level % 5 == 0;
        testsupport::ShippedGame game;
        game.prepareAtLevel(c.level);
        // Index 4 is expected as material 4 and as "Scenery5". The owned key is not set, so the
        // level has to go by the choice in use alone.
        game.prepare([](engine::KeyValueStore& store) { store.setInt("BackGroundSkin", 4); });
        game.open(content::kMainGamePlayScene);
        // The test never writes this flag itself; it is read once the level has opened.
        EXPECT_EQ(game.store().getInt("HardLevel"), hard ? 1 : 0);
        EXPECT_EQ(game.shown("SimpleArena"), c.simpleShown);
        EXPECT_EQ(game.shown("HardLevelArena"), c.hardShown);
        EXPECT_EQ(game.shown("HarderArena"), c.laterShown);
        EXPECT_EQ(game.shown("HardLevelBadge"), hard);
        EXPECT_EQ(material(game, "ArenaBackdrop/Ground"), content::backgroundMaterials()[4]);
        EXPECT_TRUE(game.shown("ArenaBackdrop/Scenery5"));
    }
}

}
