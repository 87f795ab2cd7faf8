// In-level offers: the schedule (each offer once per install), what each kind offers given what is owned, the
// grant through the rewarded path ("GetThatOffer"), the fall-back when everything is owned.
#include "MetaWorld.h"

#include "support/AdsBoot.h"

#include "game/ads/AdsSystem.h"
#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/GenerateSpecialOffer.h"
#include "game/meta/OfferSchedule.h"
#include "game/springs/WhichOne.h"

#include <gtest/gtest.h>

namespace {

// The backdrop painter as the offer finds it: a component on "BackGroundSystem" with a "Recheck" operation.
class Backdrop final : public engine::Component {
public:
    // The offer reaches this component by object name and operation name, so both must match what
    // the offer calls.
    Backdrop()
    {
        // Reads the store at the moment of the call, so painted gets the new value only if the
        // skin was stored before "Recheck" was invoked.
        expose("Recheck", [this] { painted = world().store().getInt("BackGroundSkin"); });
    }
    // Starts at -1, a value no skin has, so a missing call can be told from a repaint with skin 0.
    int painted { -1 };
};

// Handles into one built world. They are replaced on each play(), since the objects behind them go
// with the world that is closed.
struct Level {
    engine::Ref<GenerateSpecialOffer> offer;
    engine::Ref<AdsSystem> ads;
    engine::Ref<TimerSystem> timer;
    engine::Ref<SuperPowers> powers;
    engine::Ref<HeartTimer> hearts;
    engine::Ref<WhichOne> skin;
    engine::Ref<Backdrop> backdrop;
};

// Builds the parts first, wires them into the offer, and applies the schedule last, because the
// schedule acts on the offer at once and reads the level from the store.
Level buildLevel(engine::World& w)
{
    Level l;
    l.timer = w.createObject("Timer").addComponent<TimerSystem>();
    l.powers = w.createObject("SuperPowers").addComponent<SuperPowers>();
    auto& heartObject = w.createObject("HeartSystem");
    auto& hearts = heartObject.addComponent<HeartSystem>();
    // One timer goes to both places: the heart system works with it and the test reads the same
    // component.
    l.hearts = hearts.heartTimer = heartObject.addComponent<HeartTimer>();
    l.backdrop = w.createObject("BackGroundSystem").addComponent<Backdrop>();
    auto& part = w.createObject("SpringPart");
    l.skin = part.addComponent<WhichOne>();
    // Nine skins at indexes 0 to 8. Item "BoughtN" stands for index N - 1, so "Bought4" is
    // skins[3], and index 0 has no item to buy.
    for (int i = 0; i < 9; ++i)
        l.skin->skins.push_back(w.createObject("Skin" + std::to_string(i), part));

    auto& panel = w.createObject("OfferInGame1");
    // Hidden before the offer component is added, so a visible panel is the schedule's doing.
    panel.setActive(false);
    auto& offer = panel.addComponent<GenerateSpecialOffer>();
    offer.timerSystem = l.timer;
    offer.superPower = l.powers;
    offer.hartSystem = hearts;
    // The keys are the names WhatImGetting can take in these tests; a skin or background offered
    // under another name would need a display here too.
    for (const char* item : { "Bought2", "Bought4", "BoughtBack2", "GetSuperPower1", "GetSuperPower2", "GetSuperPower3", "GetFreeHearts" }) {
        auto& display = w.createObject(item, panel);
        display.setActive(false);
        offer.displays[item] = display;
    }
    l.offer = offer;
    testing_support::bootAds(w);
    auto& ads = w.createObject("AdsSystem").addComponent<AdsSystem>();
    // Gives the ads side its way back to the offer when an ad watched for "GetThatOffer" pays.
    ads.specialOffer = offer;
    l.ads = ads;
    OfferSchedule::apply(w, offer);
    return l;
}

class OfferTest : public ::testing::Test {
protected:
    // Plays a level as a fresh visit on the same install. The level number must be stored before
    // open(), which builds the scene and applies the schedule, and the old world must be closed
    // first because open() replaces it without shutting it down.
    void play(int level)
    {
        meta.store->setInt("MyLevel", level);
        meta.close();
        meta.open([this](engine::World& w) { l = buildLevel(w); });
    }
    bool panelShown() const { return l.offer->gameObject().activeSelf(); }
    // Through the stand-in's rewarded placard, which pays after its second and closes itself.
    void watch()
    {
        // Ten frames are 1 s ahead of the request. The ID is set before the ad starts so that the
        // reward is tied to this offer, and the 30 frames after it are 3 s, enough for the ad to
        // pay and close.
        meta.step(10);
        l.ads->SetID("GetThatOffer");
        l.ads->StartAdWatch();
        meta.step(30);
    }

    MetaWorld meta;
    Level l;
};

TEST_F(OfferTest, ScheduleShowsEachOfferOnceAtItsLevel)
{
    struct Case {
        int level;
        bool shown;
        bool isSpring;
        bool isPowers;
    };
    // Levels 10 and 165 sit right after an offer level and must show nothing. Level 9 is a
    // background offer, which is why it has neither flag set.
    const Case cases[] = { { 9, true, false, false }, { 10, false, false, false }, { 19, true, false, true },
        { 31, true, true, false }, { 164, true, false, true }, { 165, false, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        play(c.level);
        EXPECT_EQ(panelShown() || !l.offer->WhatImGetting.empty(), c.shown);
        if (c.shown) {
            EXPECT_EQ(l.offer->isSpring, c.isSpring);
            EXPECT_EQ(l.offer->isPowers, c.isPowers);
        }
        // The second visit finds the mark left in the store by the first.
        play(c.level);
        EXPECT_FALSE(panelShown()) << "shown again on a restart of the level";
    }
    // Four of the six cases show an offer, so four marks are expected. Offers at levels jumped
    // over, such as those between 31 and 164, must not be marked as used.
    int keys = 0;
    for (int i = 1; i <= 26; ++i)
        keys += meta.store->getInt("OfferInGame" + std::to_string(i));
    EXPECT_EQ(keys, 4);
}

TEST_F(OfferTest, BackgroundOfferAtLevelNineIsOwnedAndPaintedAtOnce)
{
    play(9);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(l.offer->WhatImGetting, "BoughtBack2");
    EXPECT_TRUE(l.offer->displays["BoughtBack2"]->activeSelf());
    EXPECT_TRUE(l.timer->TimesOver) << "springs can be tapped under the panel";
    watch();
    EXPECT_EQ(meta.store->getInt("BoughtBack2"), 1);
    // The stored skin number is one less than the number in the item name, so "BoughtBack2" gives
    // 1.
    EXPECT_EQ(meta.store->getInt("BackGroundSkin"), 1);
    EXPECT_EQ(l.backdrop->painted, 1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(l.timer->TimesOver);
    // The offer was already paid by the ad, so a second take has to leave the count of grants at
    // 1.
    l.offer->TakeThatOffer();
    EXPECT_EQ(meta.log.count("GenerateSpecialOffer: granted BoughtBack2"), 1u) << "paid twice";
}

TEST_F(OfferTest, SkinOfferTakesTheFirstSkinNotOwnedAndWearsIt)
{
    // With items 2 and 3 owned, the search from the lowest number stops at 4, which is stored and
    // worn as skin 3.
    meta.store->setInt("Bought2", 1);
    meta.store->setInt("Bought3", 1);
    play(31);
    EXPECT_EQ(l.offer->WhatImGetting, "Bought4");
    watch();
    EXPECT_EQ(meta.store->getInt("CoilixSkin"), 3);
    EXPECT_EQ(meta.store->getInt("Bought4"), 1);
    EXPECT_TRUE(l.skin->skins[3]->activeSelf());
    EXPECT_FALSE(l.skin->skins[0]->activeSelf());
}

TEST_F(OfferTest, NothingIsOfferedWhenEveryItemOfTheKindIsOwned)
{
    // Items 2 to 9 are the eight skins besides the one at index 0, so the search finds nothing
    // left to offer.
    for (int i = 2; i <= 9; ++i)
        meta.store->setInt("Bought" + std::to_string(i), 1);
    play(31);
    meta.step();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(l.timer->TimesOver);
    EXPECT_TRUE(l.offer->WhatImGetting.empty());
}

TEST_F(OfferTest, PowersOfferPaysTheItemDrawn)
{
    // Different seeds draw different items; each is paid as its name says.
    for (std::uint64_t seed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u }) {
        SCOPED_TRACE(seed);
        meta.close();
        // A new store for each seed, because the mark from the previous seed would keep the offer
        // at level 19 from appearing again.
        meta.store = std::make_shared<engine::KeyValueStore>();
        meta.store->setInt("MyLevel", 19);
        // The world is put together by hand, since MetaWorld::open() has no way to pass a seed.
        // The store must be replaced before this line so that the world takes the new one.
        meta.world = std::make_unique<engine::World>(engine::WorldSettings { .seed = seed, .store = meta.store, .clock = meta.clock });
        meta.runner = std::make_unique<engine::HeadlessRunner>(*meta.world, 0.1f);
        meta.world->build([&] { l = buildLevel(*meta.world); });
        meta.step(2);
        // The name is copied and the counts are saved before the ad, so the checks compare against
        // what was offered and don't depend on the starting stock.
        std::string item = l.offer->WhatImGetting;
        int punch = l.powers->PunchPowerCounts, key = l.powers->KeyCounts, watchCount = l.powers->WatchCounts;
        watch();
        EXPECT_EQ(l.powers->PunchPowerCounts - punch, item == "GetSuperPower1" ? 1 : 0);
        EXPECT_EQ(l.powers->KeyCounts - key, item == "GetSuperPower2" ? 1 : 0);
        EXPECT_EQ(l.powers->WatchCounts - watchCount, item == "GetSuperPower3" ? 1 : 0);
        // The four checks together also prove that the other three items are not paid: with
        // "GetSuperPower2" drawn, keys rise by 1 and the rest stay as they were.
        EXPECT_EQ(l.hearts->eventActive, item == "GetFreeHearts");
        if (item == "GetFreeHearts") {
            EXPECT_NEAR(l.hearts->remainingSeconds, 300, 1);
        }
    }
}

}
