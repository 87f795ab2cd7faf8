// The in-level offers of the shipped gameplay scene as a player meets them: the schedule (each offer once per
// install), what each kind offers given what is owned, the grant through the rewarded video ("GetThatOffer")
// over the mediation stand-in, and the fall-back when everything of the kind is owned.
#include "support/AdsBoot.h"
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "content/LooksCatalog.h"
#include "game/ads/AdsSystem.h"
#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/OfferSchedule.h"
#include "game/springs/WhichOne.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace {

constexpr std::array<const char*, 4> kPowers { "GetSuperPower1", "GetSuperPower2", "GetSuperPower3", "GetFreeHearts" };

std::string offerKey(int level)
{
    for (std::size_t i = 0; i < OfferSchedule::offers.size(); ++i)
        if (OfferSchedule::offers[i].level == level)
            return "OfferInGame" + std::to_string(i + 1);
    return {};
}

// The run's ads at every start: with no ticket left the offer is paid through a video on the stand-in.
void bootAdsAtEachStart(testsupport::ShippedGame& game)
{
    game.setBoot([](engine::World& world) { testing_support::bootAds(world); });
}

// A player with no ticket reaching `level` for the first time; `saves` adds what the player owns.
void play(testsupport::ShippedGame& game, int level, const std::function<void(engine::KeyValueStore&)>& saves = {})
{
    game.prepareAtLevel(level);
    game.prepare([&](engine::KeyValueStore& store) {
        store.setInt("Tickets", 0);
        if (const std::string key = offerKey(level); !key.empty())
            store.deleteKey(key);
        if (saves)
            saves(store);
    });
    game.open(content::kMainGamePlayScene);
}

// The item on the panel: the display shown (all of them, should several show).
std::string offered(testsupport::ShippedGame& game)
{
    std::string item;
    for (int i = 2; i <= 9; ++i)
        if (game.shown("OfferInGame1/Card/Body/Bought" + std::to_string(i)))
            item += "Bought" + std::to_string(i);
    for (int i = 2; i <= content::kBackgroundCount; ++i)
        if (game.shown("OfferInGame1/Card/Body/BoughtBack" + std::to_string(i)))
            item += "BoughtBack" + std::to_string(i);
    for (const char* power : kPowers)
        if (game.shown(std::string("OfferInGame1/Card/Body/") + power))
            item += power;
    return item;
}

// The player reads the offer and watches; the rewarded placard pays after its second and closes itself.
void watch(testsupport::ShippedGame& game)
{
    game.stepSeconds(0.5);
    game.tap("WatchForOffer");
    game.stepSeconds(0.2);
    ASSERT_TRUE(game.shown("RewardedPlacard"));
    game.stepSeconds(2);
    EXPECT_FALSE(game.shown("RewardedPlacard"));
}

bool springsBlocked(testsupport::ShippedGame& game)
{
    return game.placed<TimerSystem>("Timer")->TimesOver;
}

TEST(Offer, TheScheduleShowsEachOfferOnceAtItsLevel)
{
    enum class Kind { None, Background, Skin, Powers };
    struct Case {
        int level;
        Kind kind;
    };
    const Case cases[] = { { 9, Kind::Background }, { 10, Kind::None }, { 19, Kind::Powers }, { 31, Kind::Skin }, { 164, Kind::Powers },
        { 165, Kind::None } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        testsupport::ShippedGame game;
        bootAdsAtEachStart(game);
        play(game, c.level);
        const std::string item = offered(game);
        EXPECT_EQ(game.shown("OfferInGame1"), c.kind != Kind::None);
        switch (c.kind) {
        case Kind::None:
            EXPECT_EQ(item, "");
            EXPECT_FALSE(springsBlocked(game));
            break;
        case Kind::Background:
            EXPECT_EQ(item, "BoughtBack2");
            break;
        case Kind::Skin:
            EXPECT_EQ(item, "Bought2");
            break;
        case Kind::Powers:
            EXPECT_NE(std::find(kPowers.begin(), kPowers.end(), item), kPowers.end()) << item;
            break;
        }
        if (c.kind != Kind::None) {
            EXPECT_TRUE(springsBlocked(game)) << "springs could be tapped under the panel";
            EXPECT_EQ(game.store().getInt(offerKey(c.level)), 1);
            EXPECT_TRUE(game.log.contains("GenerateSpecialOffer: offering " + item));
        }
        game.restart();
        EXPECT_FALSE(game.shown("OfferInGame1")) << "shown again on a restart of the level";
        EXPECT_FALSE(springsBlocked(game));
    }
}

TEST(Offer, TheBackgroundOfferAtLevelNineIsOwnedAndPaintedAtOnceAndPaidOnce)
{
    testsupport::ShippedGame game;
    bootAdsAtEachStart(game);
    play(game, 9);
    ASSERT_TRUE(game.shown("OfferInGame1"));
    ASSERT_EQ(offered(game), "BoughtBack2");
    game.stepSeconds(0.5);
    game.tap("WatchForOffer");
    game.stepSeconds(0.2);
    EXPECT_EQ(game.store().getInt("BoughtBack2"), 0) << "nothing before the video's end";
    game.stepSeconds(2);
    EXPECT_EQ(game.store().getInt("BoughtBack2"), 1);
    EXPECT_EQ(game.store().getInt("BackGroundSkin"), 1);
    EXPECT_EQ(game.placed<engine::MeshRenderer>("ArenaBackdrop/Ground")->material(), content::backgroundMaterials()[1])
        << "the ground wears the new background at once";
    EXPECT_TRUE(game.shown("ArenaBackdrop/Scenery2")) << "with its scenery";
    EXPECT_FALSE(game.shown("ArenaBackdrop/Scenery1"));
    EXPECT_FALSE(game.shown("OfferInGame1"));
    EXPECT_FALSE(springsBlocked(game));

    // Another video of the same reward, as a stale control would ask for it, pays nothing more.
    AdsSystem& ads = *game.placed<AdsSystem>("AdsSystem");
    ads.SetID("GetThatOffer");
    ads.StartAdWatch();
    game.stepSeconds(2);
    EXPECT_EQ(game.log.count("GenerateSpecialOffer: granted BoughtBack2"), 1u) << "paid twice";
}

// The springs of the level keep the skin they were built with; the next start of a level wears the new one.
TEST(Offer, TheSkinOfferTakesTheFirstSkinNotOwnedAndTheNextLevelWearsIt)
{
    testsupport::ShippedGame game;
    bootAdsAtEachStart(game);
    play(game, 31, [](engine::KeyValueStore& store) {
        store.setInt("Bought2", 1);
        store.setInt("Bought3", 1);
    });
    ASSERT_EQ(offered(game), "Bought4");
    watch(game);
    EXPECT_EQ(game.store().getInt("CoilixSkin"), 3);
    EXPECT_EQ(game.store().getInt("Bought4"), 1);
    EXPECT_TRUE(game.log.contains("GenerateSpecialOffer: granted Bought4"));
    for (WhichOne* selector : game.world().findObjectsOfType<WhichOne>()) {
        ASSERT_TRUE(selector->skins[0]);
        EXPECT_TRUE(selector->skins[0]->activeSelf()) << "a spring in play lost its skin";
    }

    game.restart();
    game.stepSeconds(1);
    auto selectors = game.world().findObjectsOfType<WhichOne>();
    ASSERT_FALSE(selectors.empty());
    for (WhichOne* selector : selectors) {
        ASSERT_TRUE(selector->skins[3]) << "the part carries the skin in use";
        EXPECT_TRUE(selector->skins[3]->activeSelf());
    }
}

TEST(Offer, NothingIsOfferedWhenEveryItemOfTheKindIsOwned)
{
    testsupport::ShippedGame game;
    bootAdsAtEachStart(game);
    play(game, 31, [](engine::KeyValueStore& store) {
        for (int i = 2; i <= 9; ++i)
            store.setInt("Bought" + std::to_string(i), 1);
    });
    EXPECT_FALSE(game.shown("OfferInGame1"));
    EXPECT_FALSE(springsBlocked(game));
    EXPECT_TRUE(game.log.contains("GenerateSpecialOffer: every item of the kind is owned; nothing is offered"));
}

TEST(Offer, ThePowersOfferPaysTheItemDrawn)
{
    // Different seeds draw different items; each is paid as its name says and kept at quit.
    struct Booster {
        const char* item;
        const char* key;
    };
    const Booster boosters[] = { { "GetSuperPower1", "PunchPowerCounts" }, { "GetSuperPower2", "KeyCounts" }, { "GetSuperPower3", "WatchCounts" } };
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        testsupport::ShippedGame game;
        bootAdsAtEachStart(game);
        game.setSeed(seed);
        play(game, 19);
        const std::string item = offered(game);
        const SuperPowers& powers = *game.placed<SuperPowers>("SuperPowers");
        const int before[] = { powers.PunchPowerCounts(), powers.KeyCounts(), powers.WatchCounts() };
        watch(game);
        const int after[] = { powers.PunchPowerCounts(), powers.KeyCounts(), powers.WatchCounts() };
        const HeartTimer& hearts = *game.placed<HeartTimer>("OfferHearts");
        EXPECT_EQ(hearts.eventActive, item == "GetFreeHearts");
        EXPECT_EQ(game.store().getInt("InfinityHearts"), item == "GetFreeHearts" ? 1 : 0);
        if (item == "GetFreeHearts") {
            EXPECT_NEAR(hearts.remainingSeconds, 300, 3);
        }
        game.close();
        engine::KeyValueStore saves(game.storeFile());
        for (std::size_t i = 0; i < std::size(boosters); ++i) {
            EXPECT_EQ(after[i] - before[i], item == boosters[i].item ? 1 : 0) << boosters[i].item;
            EXPECT_EQ(saves.getInt(boosters[i].key), after[i]) << boosters[i].key << " kept at quit";
        }
    }
}

}
