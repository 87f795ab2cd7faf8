#include "MetaContent.h"

#include "LooksCatalog.h"
#include "UiBuild.h"

#include "game/ads/AdsSystem.h"
#include "game/economy/MoneySystem.h"
#include "game/level/SuperPowers.h"
#include "game/level/TimerSystem.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/meta/CallNotification.h"
#include "game/meta/DailyReward.h"
#include "game/meta/EventRacing.h"
#include "game/meta/EventRacingSystem.h"
#include "game/meta/EventRacingWins.h"
#include "game/meta/FirstDailyReward.h"
#include "game/meta/GenerateSpecialOffer.h"
#include "game/meta/GiftSystem.h"
#include "game/meta/MobileNotifications.h"
#include "game/meta/NewNotification.h"
#include "game/meta/NotificationBanner.h"
#include "game/meta/OfferSchedule.h"
#include "game/meta/UntilNextEventRacing.h"
#include "game/menus/SceneManage.h"
#include "game/state/StoredKeys.h"

#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <string>

namespace content {

namespace {

constexpr glm::vec4 kDim { 0.05f, 0.05f, 0.12f, 0.92f };
constexpr glm::vec4 kGold { 0.95f, 0.7f, 0.15f, 1 };
constexpr glm::vec4 kBlue { 0.2f, 0.45f, 0.9f, 1 };
constexpr glm::vec4 kGrey { 0.27f, 0.27f, 0.34f, 1 };
constexpr glm::vec4 kCard { 0.16f, 0.17f, 0.32f, 1 };

// A pop-up: the scene dimmed, and a card of the given size behind what the pop-up shows (made first, so it is
// drawn under the rest), so the menu beneath never shows through its texts.
engine::GameObject& hiddenPanel(engine::World& world, const char* name, engine::GameObject& canvas, glm::vec2 cardSize,
    glm::vec2 cardCentre = {})
{
    auto& panel = addPanel(world, name, canvas, kDim);
    auto& card = uiObject(world, "Card", panel, { 0.5f, 0.5f }, cardCentre, cardSize);
    image(card, kCard).cornerRadius = 56;
    panel.setActive(false);
    return panel;
}

void showOnClick(engine::UiButton& button, engine::GameObject& object, bool visible)
{
    engine::Ref<engine::GameObject> target = object;
    button.addListener([target, visible] {
        if (target)
            target->setActive(visible);
    });
}

engine::GameObject& hiddenLabel(engine::World& world, const char* name, engine::GameObject& parent, const std::string& text,
    glm::vec2 at, float size = 56)
{
    auto& label = addText(world, name, parent, text, size, at);
    label.gameObject().setActive(false);
    return label.gameObject();
}

// The seven days of the ladder, each with its anchor for the claimed marker; days 1-6 in two rows, day 7 below.
void buildLadder(engine::World& world, engine::GameObject& panel, DailyReward& daily)
{
    std::vector<engine::Ref<engine::GameObject>> anchors;
    for (int k = 0; k < DailyReward::Days; ++k) {
        glm::vec2 at = k < 6 ? glm::vec2(-300.0f + 300.0f * static_cast<float>(k % 3), k < 3 ? 330.0f : 60.0f) : glm::vec2(0, -200);
        std::string name = "Day" + std::to_string(k + 1);
        auto& day = uiObject(world, name.c_str(), panel, { 0.5f, 0.5f }, at, k < 6 ? glm::vec2(260, 230) : glm::vec2(560, 230));
        day.addComponent<engine::UiImage>().color = k < 6 ? kBlue : kGold;
        const auto& rung = DailyReward::Ladder[static_cast<std::size_t>(k)];
        std::string reward = std::to_string(rung.coins) + " coins" + (rung.punch ? "\n+1 punch" : "");
        addText(world, "DayLabel", day, "Day " + std::to_string(k + 1), 44, { 0, 70 });
        addText(world, "DayReward", day, reward, 40, { 0, -30 });
        anchors.emplace_back(day);
    }
    engine::set(daily, &DailyReward::claimedPositions, std::move(anchors));
    auto marker = [](const char* text) {
        return [text](engine::GameObject& root) {
            root.addComponent<engine::UiRect>().fillParent();
            // Opaque: the day's own texts under it would show through and run into "Claimed".
            root.addComponent<engine::UiImage>().color = { 0.1f, 0.6f, 0.25f, 1 };
            auto& label = root.world().createObject("Tick", root);
            label.addComponent<engine::UiRect>().fillParent();
            auto& tick = label.addComponent<engine::UiText>();
            tick.text = text;
            tick.fontSize = 64;
        };
    };
    engine::set(daily, &DailyReward::Claimed, { "Clear", marker("Claimed") });
    engine::set(daily, &DailyReward::ClaimedDay7, { "Clear 7 Day", marker("Claimed") });
    for (auto selector : { &DailyReward::Select, &DailyReward::Select7 }) {
        bool seventh = selector == &DailyReward::Select7;
        auto& s = uiObject(world, seventh ? "Select7" : "Select", panel, { 0.5f, 0.5f }, { 0, 0 }, seventh ? glm::vec2(580, 250) : glm::vec2(280, 250));
        s.addComponent<engine::UiImage>().color = { 1, 1, 1, 0.18f };
        auto& box = addText(world, "MessageBox", s, "Come back later", 34, { 0, -100 }).gameObject();
        box.setActive(false);
        addText(world, "Fx_Star", s, "Today!", 34, { 0, -100 });
        engine::set(daily, selector, s);
    }
}

// The claim panel's way into play, for the first claim of an install only: hidden once it was used.
void buildFirstPlay(engine::World& world, engine::GameObject& claimed, SceneManage& scenes)
{
    auto& play = addButton(world, "ClaimAndPlay", claimed, "Play now", { 215, -190 }, kButtonGreen, { 390, 140 }, 52);
    auto& first = play.gameObject().addComponent<FirstDailyReward>();
    engine::set(first, &FirstDailyReward::sceneManager, scenes);
    play.bind(first, "FirstTimePress");
    showOnClick(play, play.gameObject(), false);
    if (world.store().getInt(keys::FirstTimePressOkay) != 0)
        play.gameObject().setActive(false);
}

void buildDailyReward(engine::World& world, engine::GameObject& canvas, MoneySystem& money, CallNotification& call, engine::UiButton& button,
    SceneManage& scenes)
{
    auto& panel = hiddenPanel(world, "DailyRewardPanel", canvas, { 1000, 1600 }, { 0, -40 });
    showOnClick(button, panel, true);

    // The reward runs while its panel is closed (the pop-up, the reminder): it stands outside the panel.
    auto& root = world.createObject("DailyReward");
    auto& daily = root.addComponent<DailyReward>();
    engine::set(daily, &DailyReward::moneySystem, money);
    engine::set(daily, &DailyReward::callNotification, call);
    addText(world, "DailyRewardTitle", panel, "Daily reward", 90, { 0, 620 });
    buildLadder(world, panel, daily);
    engine::set(daily, &DailyReward::timerText, addText(world, "DailyTimer", panel, "", 64, { 0, -400 }));
    // The glow of a claimable reward stands behind the button (made first), never over its label.
    auto& shining = uiObject(world, "Shining", panel, { 0.5f, 0.5f }, { 0, -540 }, { 600, 190 });
    engine::UiImage& glow = image(shining, { 1.0f, 0.85f, 0.25f, 0.85f });
    glow.cornerRadius = 60;
    glow.raycastTarget = false;
    engine::set(daily, &DailyReward::Shining, shining);
    auto& claim = addButton(world, "ClaimButton", panel, "Claim", { 0, -540 }, kButtonGreen, { 560, 150 });
    claim.bind(daily, "ClaimButton");
    engine::set(daily, &DailyReward::claim_Button, claim);
    showOnClick(addButton(world, "CloseDailyReward", panel, "Close", { 0, -720 }, kGrey, { 400, 110 }, 48), panel, false);

    auto& claimed = hiddenPanel(world, "ClaimPanel", canvas, { 920, 700 }, { 0, 60 });
    addText(world, "ClaimedTitle", claimed, "Reward claimed!", 80, { 0, 300 });
    for (int k = 0; k < DailyReward::Days; ++k) {
        const auto& rung = DailyReward::Ladder[static_cast<std::size_t>(k)];
        std::string text = "+" + std::to_string(rung.coins) + " coins" + (rung.punch ? " and a punch booster" : "");
        engine::add(daily, &DailyReward::claimDaysinPanel, hiddenLabel(world, ("ClaimDay" + std::to_string(k + 1)).c_str(), claimed, text, { 0, 100 }, 64));
    }
    showOnClick(addButton(world, "CloseClaimPanel", claimed, "OK", { -215, -190 }, kButtonGreen, { 390, 140 }, 52), claimed, false);
    buildFirstPlay(world, claimed, scenes);
    engine::set(daily, &DailyReward::ClaimPanel, claimed);

    auto& popUp = hiddenPanel(world, "DailyRewardPopUp", canvas, { 920, 620 }, { 0, -30 });
    addText(world, "PopUpText", popUp, "Your daily reward is ready!", 64, { 0, 150 });
    auto& open = addButton(world, "OpenDailyReward", popUp, "Open", { 0, -60 });
    showOnClick(open, panel, true);
    showOnClick(open, popUp, false);
    showOnClick(addButton(world, "ClosePopUp", popUp, "Later", { 0, -240 }, kGrey), popUp, false);
    engine::set(daily, &DailyReward::PopUpObj, popUp);
}

void buildGift(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, CallNotification& call)
{
    auto& gift = world.createObject("GiftSystem").addComponent<GiftSystem>();
    engine::set(gift, &GiftSystem::heartSystem, hearts);
    engine::set(gift, &GiftSystem::callNotification, call);
    auto& panel = hiddenPanel(world, "GiftPanel", canvas, { 960, 560 });
    addText(world, "GiftText", panel, "A gift: 10 minutes of unlimited hearts!", 60, { 0, 120 });
    showOnClick(addButton(world, "CloseGift", panel, "Thanks!", { 0, -120 }), panel, false);
    engine::set(gift, &GiftSystem::GetFreeHearts, panel);
}

// One racer's bar with its name and its place, on the board's live page.
void raceBar(engine::World& world, engine::GameObject& parent, EventRacingSystem& board, const char* name, const char* who, float y,
    engine::Link<engine::UiSlider> EventRacingSystem::*bar, engine::Link<engine::UiText> EventRacingSystem::*place)
{
    addText(world, "RacerName", parent, who, 48, { -330, y + 60 });
    auto& barObject = uiObject(world, name, parent, { 0.5f, 0.5f }, { 0, y }, { 860, 60 });
    auto& slider = barObject.addComponent<engine::UiSlider>();
    slider.interactable = false;
    engine::set(board, bar, slider);
    engine::set(board, place, addText(world, "Place", parent, "", 48, { 360, y + 60 }));
}

// The race's outcome: who won, the prize the player takes, and the three prizes by race.
void buildRaceOutcome(engine::World& world, engine::GameObject& panel, EventRacingSystem& board, EventRacingWins& wins)
{
    auto& winner = uiObject(world, "TheWinnerIs", panel, { 0.5f, 0.5f }, { 0, -330 }, { 1000, 300 });
    winner.setActive(false);
    engine::set(board, &EventRacingSystem::TheWinnerIs, winner);
    engine::set(board, &EventRacingSystem::YouWIN, hiddenLabel(world, "YouWIN", winner, "You won the race!", { 0, 80 }, 64));
    engine::set(board, &EventRacingSystem::Number2Win, hiddenLabel(world, "Number2Win", winner, "Racer 2 won the race", { 0, 80 }, 64));
    engine::set(board, &EventRacingSystem::Number3Win, hiddenLabel(world, "Number3Win", winner, "Racer 3 won the race", { 0, 80 }, 64));
    auto& take = addButton(world, "TakePrize", *board.YouWIN, "Take the prize", { 0, -110 }, kGold, { 560, 130 }, 50);
    take.bind(wins, "TakeIt");
    engine::set(wins, &EventRacingWins::prizeControl, take.gameObject());

    const char* prizes[] = { "Prize: 200 coins, a punch and a key booster", "Prize: 500 coins, 2 punch and 2 timer boosters",
        "Prize: 1000 coins, 2 punch and 2 timer boosters" };
    engine::Link<engine::GameObject> EventRacingWins::*pictures[] = { &EventRacingWins::RacePrise1, &EventRacingWins::RacePrise2,
        &EventRacingWins::RacePrise3 };
    for (std::size_t i = 0; i < 3; ++i) {
        auto& picture = hiddenLabel(world, ("RacePrise" + std::to_string(i + 1)).c_str(), panel, prizes[i], { 0, -560 }, 40);
        engine::set(wins, pictures[i], picture);
        engine::add(wins, &EventRacingWins::DisplayReward, picture);
    }
}

std::function<void(int)> buildRace(engine::World& world, engine::GameObject& canvas, MoneySystem& money, engine::UiButton& button)
{
    auto& panel = hiddenPanel(world, "RaceBoard", canvas, { 1020, 1640 }, { 0, -10 });
    showOnClick(button, panel, true);

    // The race runs while the board is closed: it stands outside the board.
    auto& object = world.createObject("EventRacing");
    auto& race = object.addComponent<EventRacing>();
    auto& board = object.addComponent<EventRacingSystem>();
    auto& pause = object.addComponent<UntilNextEventRacing>();
    auto& wins = object.addComponent<EventRacingWins>();
    engine::set(board, &EventRacingSystem::eventRacing, race);
    engine::set(board, &EventRacingSystem::untilNextEventRacing, pause);
    engine::set(pause, &UntilNextEventRacing::eventRacing, race);
    engine::set(wins, &EventRacingWins::moneySystem, money);

    addText(world, "RaceTitle", panel, "Race to 15 levels", 80, { 0, 700 });
    auto& live = uiObject(world, "EventIsLive", panel, { 0.5f, 0.5f }, { 0, 150 }, { 1000, 800 });
    live.setActive(false);
    engine::set(race, &EventRacing::racePanel, live);
    engine::set(race, &EventRacing::timerText1, addText(world, "RaceTime", live, "", 64, { 0, 330 }));
    raceBar(world, live, board, "You", "You", 150, &EventRacingSystem::you, &EventRacingSystem::yourPlace_Text);
    raceBar(world, live, board, "Enemy1", "Racer 2", -50, &EventRacingSystem::Enemy1, &EventRacingSystem::Enemy1Place_Text);
    raceBar(world, live, board, "Enemy2", "Racer 3", -250, &EventRacingSystem::Enemy2, &EventRacingSystem::Enemy2Place_Text);
    engine::set(board, &EventRacingSystem::EventIsLive, live);

    auto& waiting = uiObject(world, "WaitingForEvent", panel, { 0.5f, 0.5f }, { 0, 250 }, { 1000, 300 });
    waiting.setActive(false);
    addText(world, "NextRaceIn", waiting, "Next race in", 56, { 0, 60 });
    engine::set(pause, &UntilNextEventRacing::timerText1, addText(world, "PauseTime", waiting, "", 64, { 0, -40 }));
    engine::set(board, &EventRacingSystem::WaitingForEvent, waiting);

    buildRaceOutcome(world, panel, board, wins);
    auto& started = hiddenLabel(world, "EventRacingStarted", panel, "A new race has started!", { 0, 560 }, 56);
    engine::set(pause, &UntilNextEventRacing::EventRacingStarted, started);

    auto& info = hiddenPanel(world, "RaceInfoPanel", canvas, { 960, 420 });
    addText(world, "RaceInfoText", info, "Complete 15 levels before the other racers to win the prize.", 56, { 0, 0 });
    engine::set(wins, &EventRacingWins::InfoPanel, info);
    addButton(world, "RaceInfo", panel, "?", { 420, 700 }, kGrey, { 110, 110 }, 60).bind(wins, "EnableInfo");
    showOnClick(addButton(world, "CloseRaceBoard", panel, "Close", { 0, -720 }, kGrey, { 400, 110 }, 48), panel, false);

    engine::Ref<EventRacing> raceRef = race;
    engine::Ref<EventRacingSystem> boardRef = board;
    return [raceRef, boardRef, &world](int level) {
        world.store().setInt(keys::whenEventStarted, level);
        if (boardRef)
            boardRef->raceStartedAt(level);
        if (raceRef)
            raceRef->triggerStart();
    };
}

}

void buildNotificationBanner(engine::World& world, engine::GameObject& canvas)
{
    // A canvas of its own above the pop-ups: a reminder that falls due while one is open is read, and closed by
    // a tap, instead of lying dimmed under it. The layer itself takes no presses; only the banner does.
    auto& layer = world.createObject("NotificationLayer", canvas);
    layer.addComponent<engine::UiRect>().fillParent();
    layer.addComponent<engine::Canvas>().setSortOrder(kPanelSortOrder + 1);
    auto& bannerObject = uiObject(world, "NotificationBanner", layer, { 0.5f, 1 }, { 0, -150 }, { 1000, 240 });
    bannerObject.addComponent<engine::UiImage>().color = { 0.12f, 0.12f, 0.2f, 0.95f };
    auto& banner = world.createObject("NotificationBanners").addComponent<NotificationBanner>();
    engine::set(banner, &NotificationBanner::banner, bannerObject);
    engine::set(banner, &NotificationBanner::title, addText(world, "NotificationTitle", bannerObject, "", 50, { 0, 45 }));
    engine::set(banner, &NotificationBanner::text, addText(world, "NotificationText", bannerObject, "", 42, { 0, -45 }));
    bannerObject.addComponent<engine::UiButton>().bind(banner, "Close");
    bannerObject.setActive(false);
}

MetaMenu buildMetaMenu(engine::World& world, engine::GameObject& canvas, MenuParts parts)
{
    MoneySystem& money = parts.money;
    HeartSystem& hearts = parts.hearts;
    HeartManager* heartManager = hearts.heartManager.get();
    auto& notifications = world.createObject("Notifications");
    auto& send = notifications.addComponent<NewNotification>();
    auto& call = notifications.addComponent<CallNotification>();
    engine::set(call, &CallNotification::newNotification, send);
    engine::set(call, &CallNotification::isFirstScreen, true);
    engine::set(call, &CallNotification::heartManager, heartManager);
    auto& mobile = notifications.addComponent<MobileNotifications>();
    engine::set(mobile, &MobileNotifications::heartManager, heartManager);

    buildDailyReward(world, canvas, money, call, parts.dailyButton, parts.scenes);
    buildGift(world, canvas, hearts, call);
    MetaMenu menu;
    menu.startRace = buildRace(world, canvas, money, parts.raceButton);
    buildNotificationBanner(world, canvas);
    return menu;
}

namespace {

// What the in-level offer can grant, each with its hidden label on the offer's panel, by the item's key.
std::map<std::string, engine::Ref<engine::GameObject>> offerDisplays(engine::World& world, engine::GameObject& panel)
{
    std::map<std::string, engine::Ref<engine::GameObject>> displays;
    for (int i = 2; i <= 9; ++i) {
        std::string key = keys::Bought.of(i);
        std::string text = "Spring skin: " + std::string(springSkins()[static_cast<std::size_t>(i - 1)].name);
        displays[key] = hiddenLabel(world, key.c_str(), panel, text, { 0, 200 }, 72);
    }
    for (int i = 2; i <= 18; ++i) {
        std::string key = keys::BoughtBack.of(i);
        std::string text = "Background: " + std::string(backgrounds()[static_cast<std::size_t>(i - 1)].name);
        displays[key] = hiddenLabel(world, key.c_str(), panel, text, { 0, 200 }, 72);
    }
    displays["GetSuperPower1"] = hiddenLabel(world, "GetSuperPower1", panel, "A punch booster", { 0, 200 }, 72);
    displays["GetSuperPower2"] = hiddenLabel(world, "GetSuperPower2", panel, "A key booster", { 0, 200 }, 72);
    displays["GetSuperPower3"] = hiddenLabel(world, "GetSuperPower3", panel, "A timer booster", { 0, 200 }, 72);
    displays["GetFreeHearts"] = hiddenLabel(world, "GetFreeHearts", panel, "5 minutes of unlimited hearts", { 0, 200 }, 64);
    return displays;
}

}

GenerateSpecialOffer& buildLevelMeta(engine::World& world, engine::GameObject& canvas, TimerSystem& timer, SuperPowers& powers, AdsSystem& ads)
{
    auto& notifications = world.createObject("Notifications");
    auto& send = notifications.addComponent<NewNotification>();
    auto& call = notifications.addComponent<CallNotification>();
    engine::set(call, &CallNotification::newNotification, send);

    // The offer's free hearts go through the same infinite-hearts period as the menu's.
    auto& heartsObject = world.createObject("OfferHearts");
    auto& hearts = heartsObject.addComponent<HeartSystem>();
    engine::set(hearts, &HeartSystem::heartTimer, heartsObject.addComponent<HeartTimer>());
    // Leaving the level with lives missing says they come back in two hours: the refill countdown that makes
    // it true starts here, as it would in the menu.
    auto& refill = heartsObject.addComponent<HeartManager>();
    engine::set(refill, &HeartManager::heartSystem, hearts);
    engine::set(call, &CallNotification::heartManager, refill);

    auto& panel = hiddenPanel(world, "OfferInGame1", canvas, { 960, 1000 }, { 0, 80 });
    auto& offer = panel.addComponent<GenerateSpecialOffer>();
    engine::set(offer, &GenerateSpecialOffer::timerSystem, timer);
    engine::set(offer, &GenerateSpecialOffer::superPower, powers);
    engine::set(offer, &GenerateSpecialOffer::hartSystem, hearts);
    addText(world, "OfferTitle", panel, "A free gift for you!", 84, { 0, 450 });
    engine::set(offer, &GenerateSpecialOffer::displays, offerDisplays(world, panel));
    engine::Ref<AdsSystem> adsRef = ads;
    addButton(world, "WatchForOffer", panel, "Watch a video", { 0, -100 }).addListener([adsRef] {
        if (!adsRef)
            return;
        adsRef->SetID("GetThatOffer");
        adsRef->StartAdWatch();
    });
    addButton(world, "DeclineOffer", panel, "No thanks", { 0, -290 }, kGrey).bind(offer, "Decline");
    engine::set(ads, &AdsSystem::specialOffer, offer);
    OfferSchedule::apply(world, offer);
    buildNotificationBanner(world, canvas);
    return offer;
}

}
