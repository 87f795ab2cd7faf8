/*
 * Assembles the timed features' panels and wires them by hand: texts, buttons and pictures are
 * created first, then engine::set and engine::add link them into the fields of the game
 * components, which show, hide and fill them through those links. In the menu path the
 * notification components come first, because the daily reward and the gift are linked to them,
 * and the race builder hands back the function that starts a race. The level path builds hearts of
 * its own for the offer and ties offer and ads to one another. The daily reward, the gift, the
 * race and the banner run on objects apart from their panels, so hiding a panel leaves them
 * running, while the offer component sits on its own backdrop.
 */
#include "MetaContent.h"

#include "LooksCatalog.h"
#include "PanelLayout.h"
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

// Gold sets day 7 of the ladder and the button that takes a race prize apart; the other six day
// tiles are blue.
constexpr glm::vec4 kGold { 0.95f, 0.7f, 0.15f, 1 };
constexpr glm::vec4 kBlue { 0.2f, 0.45f, 0.9f, 1 };

// Sets a fixed state instead of toggling, so pressing twice changes nothing more. Listeners add up
// on a button, which lets one press close a panel and open another.
void showOnClick(engine::UiButton& button, engine::GameObject& object, bool visible)
{
    // The listener lives on in the button after this call returns, so it keeps a Ref by value and
    // tests it at each press; the object may have been destroyed by then.
    engine::Ref<engine::GameObject> target = object;
    button.addListener([target, visible] {
        if (target)
            target->setActive(visible);
    });
}

engine::UiText& hiddenLine(engine::World& world, engine::GameObject& parent, const char* name, const std::string& text, float size = 52,
    int lines = 2)
{
    // Returns the text and not its object so that callers can still restyle it, then pass
    // gameObject() to the component that will show it. The line starts inactive, so a text nobody
    // links stays unseen.
    engine::UiText& line = bodyText(world, parent, name, text, size, lines);
    line.gameObject().setActive(false);
    return line;
}

// One day of the ladder: a tile with the day and its reward, the anchor of its claimed marker.
engine::GameObject& dayTile(engine::World& world, engine::GameObject& row, int k)
{
    // k counts from 0 while names and labels count from 1: k = 6 is "Day7", the wide gold tile.
    const bool seventh = k == DailyReward::Days - 1;
    engine::UiStack& tile = engine::uiStack(world, ("Day" + std::to_string(k + 1)).c_str(), row, engine::UiAxis::Vertical, { 0, 0 }, 6);
    tile.padding = { 10, 10, 18, 14 };
    tile.mainAlign = engine::UiAlign::Start;
    image(tile.gameObject(), seventh ? kGold : kBlue).cornerRadius = 32;
    // The reward text is put together from DailyReward's own table, as the claim panel's lines
    // are, so changing a rung changes both displays.
    const auto& rung = DailyReward::Ladder[static_cast<std::size_t>(k)];
    std::string reward = std::to_string(rung.coins) + " coins" + (rung.punch ? " + a punch" : "");
    sizedText(world, "DayLabel", tile.gameObject(), "Day " + std::to_string(k + 1), 46, { 0, 0 }, { 240, 60 });
    engine::GameObject& prize = bodyRow(world, tile.gameObject(), "Prize", 64, 8);
    // Day 7 has its row to itself, so its prize row is widened to 560 instead of 240, the same
    // width its reward text gets below.
    prize.getComponent<engine::UiRect>()->size.x = seventh ? 560 : 240;
    panelIcon(world, prize, "Coin", "coin", 52, palette::kCoin);
    sizedText(world, "DayReward", tile.gameObject(), reward, 38, { 0, 0 }, { seventh ? 560.0f : 240.0f, 90 });
    return tile.gameObject();
}

// The seven days of the ladder in rows of three, day 7 across the width; each day the anchor of its claimed
// marker and, today, of the selector that lies over it.
void buildLadder(engine::World& world, engine::GameObject& body, DailyReward& daily)
{
    engine::GameObject& grid = panelColumn(world, body, "Ladder", 18);
    std::vector<engine::Ref<engine::GameObject>> anchors;
    engine::GameObject* row = nullptr;
    // k = 0, 3 and 6 open Week1, Week2 and Week3, which leaves day 7 alone in the last row. As k =
    // 0 already opens one, row is set before the first tile dereferences it.
    for (int k = 0; k < DailyReward::Days; ++k) {
        if (k % 3 == 0)
            row = &actionRow(world, grid, ("Week" + std::to_string(k / 3 + 1)).c_str(), 250);
        anchors.emplace_back(dayTile(world, *row, k));
    }
    // Element k is the tile of day k + 1, so the tiles have to be added in ladder order. The list
    // is not used here afterwards and can be moved.
    engine::set(daily, &DailyReward::claimedPositions, std::move(anchors));
    // Returns a builder and creates nothing yet: the inner function fills a marker's root when the
    // template is instantiated. It captures a bare pointer, so the text must outlive the template,
    // as a string literal does.
    auto marker = [](const char* text) {
        return [text](engine::GameObject& root) {
            auto& over = root.addComponent<engine::UiRect>();
            over.fillParent();
            over.overlay = true;
            // Opaque: the day's own texts under it would show through and run into "Claimed".
            auto& face = root.addComponent<engine::UiImage>();
            face.color = { 0.1f, 0.5f, 0.22f, 1 };
            face.cornerRadius = 32;
            auto& tick = root.world().createObject("Tick", root);
            tick.addComponent<engine::UiRect>().fillParent(20);
            auto& mark = tick.addComponent<engine::UiText>();
            mark.text = text;
            mark.fontSize = 54;
            mark.outlineWidth = 3;
            mark.outlineColor = palette::kTextOutline;
        };
    };
    // Day 7 has a template field of its own, but both get the same face and text and differ only
    // in the template's name.
    engine::set(daily, &DailyReward::Claimed, { "Clear", marker("Claimed") });
    engine::set(daily, &DailyReward::ClaimedDay7, { "Clear 7 Day", marker("Claimed") });
    // The selector lies over today's tile (the reward puts it there), with what today holds under the tile.
    for (auto selector : { &DailyReward::Select, &DailyReward::Select7 }) {
        // The two selectors differ in name and field alone, so one loop walks over the member
        // pointers and picks the name by comparing them.
        auto& s = world.createObject(selector == &DailyReward::Select7 ? "Select7" : "Select", grid);
        auto& frameRect = s.addComponent<engine::UiRect>();
        // The negative margin makes the frame slightly larger than the tile it lies over, so its
        // edge stands out around it.
        frameRect.fillParent(-8);
        frameRect.overlay = true;
        engine::UiImage& frame = image(s, { 1, 1, 1, 0.22f });
        frame.cornerRadius = 40;
        // The frame covers a whole tile, so it is kept out of press detection and cannot swallow a
        // tap.
        frame.raycastTarget = false;
        engine::set(daily, selector, s);
        s.setActive(false);
    }
}

// The claim panel's way into play, for the first claim of an install only: hidden once it was used.
void buildFirstPlay(engine::World& world, engine::GameObject& actions, SceneManage& scenes)
{
    engine::UiButton& play = primaryAction(world, actions, "ClaimAndPlay", "Play now");
    auto& first = play.gameObject().addComponent<FirstDailyReward>();
    engine::set(first, &FirstDailyReward::sceneManager, scenes);
    // The handler is named by a string the compiler does not check, here and in the other bind
    // calls, so renaming a method means changing its string too.
    play.bind(first, "FirstTimePress");
    // The press also hides the button itself, which covers the rest of this visit; the stored flag
    // read below covers later builds of the menu.
    showOnClick(play, play.gameObject(), false);
    if (world.store().getInt(keys::FirstTimePressOkay) != 0)
        play.gameObject().setActive(false);
}

// Three panels share one DailyReward: the ladder, the claim confirmation and the reminder pop-up.
// The pop-up is built last because its open button needs the ladder's backdrop. Showing and hiding
// work on a panel's backdrop, so the card goes with it.
void buildDailyReward(engine::World& world, engine::GameObject& canvas, MoneySystem& money, CallNotification& call, engine::UiButton& button,
    SceneManage& scenes)
{
    Panel panel = buildPanel(world, "DailyRewardPanel", canvas, "Daily reward");
    panel.title->gameObject().setName("DailyRewardTitle");
    showOnClick(button, *panel.backdrop, true);

    // The reward runs while its panel is closed (the pop-up, the reminder): it stands outside the panel.
    auto& root = world.createObject("DailyReward");
    auto& daily = root.addComponent<DailyReward>();
    engine::set(daily, &DailyReward::moneySystem, money);
    engine::set(daily, &DailyReward::callNotification, call);
    buildLadder(world, *panel.body, daily);
    engine::set(daily, &DailyReward::timerText, bodyText(world, *panel.body, "DailyTimer", "", 60, 1));
    // The glow of a claimable reward stands behind the button, never over its label.
    auto& area = uiObject(world, "ClaimArea", *panel.actions, {}, {}, { kCardInner, 180 });
    auto& shining = world.createObject("Shining", area);
    shining.addComponent<engine::UiRect>().fillParent();
    engine::UiImage& glow = image(shining, { 1.0f, 0.85f, 0.25f, 0.85f });
    glow.cornerRadius = 70;
    // The glow fills the area the button stands in, so it must not take presses meant for the
    // button.
    glow.raycastTarget = false;
    engine::set(daily, &DailyReward::Shining, shining);
    // The claim area is kCardInner by 180 and the centred button is 40 narrower and 30 lower, so
    // 20 units of glow show at either side and 15 above and below.
    auto& claim = rowButton(world, area, "ClaimButton", "Claim", { kCardInner - 40, 150 }, kButtonGreen, 60);
    claim.gameObject().getComponent<engine::UiRect>()->setAnchors({ 0.5f, 0.5f }, { 0.5f, 0.5f });
    claim.bind(daily, "ClaimButton");
    // Linked besides being bound: the binding carries the press to DailyReward, the link lets
    // DailyReward change the button.
    engine::set(daily, &DailyReward::claim_Button, claim);
    showOnClick(wayOut(world, *panel.actions, "CloseDailyReward", "Close"), *panel.backdrop, false);

    Panel claimed = buildPanel(world, "ClaimPanel", canvas, "Reward claimed!");
    claimed.title->gameObject().setName("ClaimedTitle");
    // engine::add appends, so entry k of claimDaysinPanel is the line of day k + 1 and the loop
    // must run in ladder order. All lines start hidden, leaving DailyReward to show the one it
    // wants.
    for (int k = 0; k < DailyReward::Days; ++k) {
        const auto& rung = DailyReward::Ladder[static_cast<std::size_t>(k)];
        std::string text = "+" + std::to_string(rung.coins) + " coins" + (rung.punch ? " and a punch booster" : "");
        engine::add(daily, &DailyReward::claimDaysinPanel, hiddenLine(world, *claimed.body, ("ClaimDay" + std::to_string(k + 1)).c_str(), text, 60).gameObject());
    }
    buildFirstPlay(world, *claimed.actions, scenes);
    showOnClick(secondaryAction(world, *claimed.actions, "CloseClaimPanel", "OK"), *claimed.backdrop, false);
    // The controls built here can hide this panel but none shows it; this link is how DailyReward
    // brings it up.
    engine::set(daily, &DailyReward::ClaimPanel, *claimed.backdrop);

    Panel popUp = buildPanel(world, "DailyRewardPopUp", canvas, "Your daily reward is ready!");
    popUp.title->gameObject().setName("PopUpText");
    engine::GameObject& coins = bodyRow(world, *popUp.body, "Coins", 110, 12);
    for (int i = 0; i < 3; ++i)
        panelIcon(world, coins, "Coin", "coin", 100, palette::kCoin);
    auto& open = primaryAction(world, *popUp.actions, "OpenDailyReward", "Open");
    // One press does two things through two listeners: the ladder opens and the pop-up goes away,
    // so they do not stand over each other.
    showOnClick(open, *panel.backdrop, true);
    showOnClick(open, *popUp.backdrop, false);
    showOnClick(wayOut(world, *popUp.actions, "ClosePopUp", "Later"), *popUp.backdrop, false);
    engine::set(daily, &DailyReward::PopUpObj, *popUp.backdrop);
}

void buildGift(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, CallNotification& call)
{
    // GiftSystem has an object of its own and reaches its panel through GetFreeHearts, so closing
    // the panel does not switch the component off.
    auto& gift = world.createObject("GiftSystem").addComponent<GiftSystem>();
    engine::set(gift, &GiftSystem::heartSystem, hearts);
    engine::set(gift, &GiftSystem::callNotification, call);
    Panel panel = buildPanel(world, "GiftPanel", canvas, "A gift for you!");
    engine::GameObject& row = bodyRow(world, *panel.body, "Hearts", 110, 12);
    for (int i = 0; i < 3; ++i)
        panelIcon(world, row, "Heart", "heart", 96, { 1.0f, 0.78f, 0.2f, 1 });
    // The ten minutes are plain text, not read from GiftSystem, so a change of the period has to
    // be repeated here.
    bodyText(world, *panel.body, "GiftText", "10 minutes of unlimited hearts!", 56, 2);
    // This button merely closes the panel and grants nothing; the hearts are GiftSystem's matter,
    // through its heartSystem link.
    showOnClick(primaryAction(world, *panel.actions, "CloseGift", "Thanks!"), *panel.backdrop, false);
    engine::set(gift, &GiftSystem::GetFreeHearts, *panel.backdrop);
}

// One racer's line: the name, the bar and the progress, each in a column of its own width, so the names of
// all three line up.
void raceBar(engine::World& world, engine::GameObject& parent, EventRacingSystem& board, const char* name, const char* who,
    engine::Link<engine::UiSlider> EventRacingSystem::*bar, engine::Link<engine::UiText> EventRacingSystem::*place)
{
    // The two member pointers say which slots of the board this row fills, so the same code serves
    // the player and both rivals.
    engine::UiStack& row = engine::uiStack(world, (std::string(name) + "Row").c_str(), parent, engine::UiAxis::Horizontal, { kCardInner, 90 }, 20);
    row.mainAlign = engine::UiAlign::Stretch;
    engine::UiText& label = sizedText(world, "RacerName", row.gameObject(), who, 48, { 0, 0 }, { 210, 80 });
    label.align = engine::TextAlign::Left;
    // A width of 0 leaves the bar's length to the row's Stretch. The name takes 210, the progress
    // 140 and the two gaps 40, so kCardInner - 390 remains for it.
    auto& barObject = uiObject(world, name, row.gameObject(), {}, {}, { 0, 56 });
    image(barObject, { 0.08f, 0.08f, 0.2f, 1 }).cornerRadius = 28;
    auto& slider = barObject.addComponent<engine::UiSlider>();
    // The slider is a display: the board moves it, and the player must not be able to drag the
    // progress.
    slider.interactable = false;
    engine::set(board, bar, slider);
    engine::UiText& progress = sizedText(world, "Place", row.gameObject(), "", 48, { 0, 0 }, { 140, 80 });
    progress.align = engine::TextAlign::Right;
    engine::set(board, place, progress);
}

// What each race pays its winner, by race number.
constexpr const char* kRacePrizes[] = { "200 coins, a punch and a key", "500 coins, 2 punches and 2 timers", "1000 coins, 2 punches and 2 timers" };

// The race's outcome: who won and the prize the player takes, or that the time ran out.
void buildRaceOutcome(engine::World& world, engine::GameObject& body, EventRacingSystem& board, EventRacingWins& wins)
{
    // The column wraps four outcomes: won, racer 2 won, racer 3 won and time up. An outcome is
    // seen only when both this column and its own line are active, and all of them start hidden.
    engine::GameObject& winner = panelColumn(world, body, "TheWinnerIs", 16);
    winner.setActive(false);
    engine::set(board, &EventRacingSystem::TheWinnerIs, winner);
    engine::GameObject& won = panelColumn(world, winner, "YouWIN", 16);
    bodyText(world, won, "Text", "You won the race!", 64, 1);
    engine::UiButton& take = primaryAction(world, won, "TakePrize", "Take the prize", kGold);
    take.bind(wins, "TakeIt");
    // The same button is bound to TakeIt and linked as prizeControl, so the component that handles
    // the press can also show or hide the control.
    engine::set(wins, &EventRacingWins::prizeControl, take.gameObject());
    won.setActive(false);
    engine::set(board, &EventRacingSystem::YouWIN, won);
    engine::set(board, &EventRacingSystem::Number2Win, hiddenLine(world, winner, "Number2Win", "Racer 2 won the race: no prize this time.", 52).gameObject());
    engine::set(board, &EventRacingSystem::Number3Win, hiddenLine(world, winner, "Number3Win", "Racer 3 won the race: no prize this time.", 52).gameObject());
    engine::set(board, &EventRacingSystem::TimeIsUp, hiddenLine(world, winner, "TimeIsUp", "Time is up and nobody finished: no prize this time.", 52).gameObject());

    // The prize of the race that was won, under the control that takes it; a race lost or run out of time
    // shows none.
    engine::Link<engine::GameObject> EventRacingWins::*pictures[] = { &EventRacingWins::RacePrise1, &EventRacingWins::RacePrise2,
        &EventRacingWins::RacePrise3 };
    // The index ties a race to its text and its field: i = 0 puts "200 coins, a punch and a key"
    // into RacePrise1. The bound of 3 must match the length of both arrays, since neither access
    // is checked.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::UiText& prize = hiddenLine(world, won, ("RacePrise" + std::to_string(i + 1)).c_str(), kRacePrizes[i], 46, 2);
        prize.color = palette::kCardQuietText;
        prize.outlineWidth = 0;
        engine::set(wins, pictures[i], prize.gameObject());
    }
}

// What the running race pays its winner, on its live page.
void buildLivePrizes(engine::World& world, engine::GameObject& live, EventRacingWins& wins)
{
    // Here the lines go into one list instead of three fields, so their order counts: entry 0 of
    // DisplayReward is the first race's prize and entry 2 the third's.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::UiText& prize = hiddenLine(world, live, ("LivePrize" + std::to_string(i + 1)).c_str(), "Prize: " + std::string(kRacePrizes[i]), 44, 2);
        prize.color = palette::kCardQuietText;
        prize.outlineWidth = 0;
        engine::add(wins, &EventRacingWins::DisplayReward, prize.gameObject());
    }
}

// Builds the board and returns the function that starts a race at a given level. The caller keeps
// that function, so whatever it uses must still be valid long after this call.
std::function<void(int)> buildRace(engine::World& world, engine::GameObject& canvas, MoneySystem& money, engine::UiButton& button)
{
    Panel panel = buildPanel(world, "RaceBoard", canvas, "Race to 15 levels");
    panel.title->gameObject().setName("RaceTitle");
    showOnClick(button, *panel.backdrop, true);

    // The race runs while the board is closed: it stands outside the board.
    auto& object = world.createObject("EventRacing");
    // All four components are added before any link is set, because they refer to each other: the
    // board to the race and the pause, and the pause to the race.
    auto& race = object.addComponent<EventRacing>();
    auto& board = object.addComponent<EventRacingSystem>();
    auto& pause = object.addComponent<UntilNextEventRacing>();
    auto& wins = object.addComponent<EventRacingWins>();
    engine::set(board, &EventRacingSystem::eventRacing, race);
    engine::set(board, &EventRacingSystem::untilNextEventRacing, pause);
    engine::set(pause, &UntilNextEventRacing::eventRacing, race);
    engine::set(wins, &EventRacingWins::moneySystem, money);

    engine::set(pause, &UntilNextEventRacing::EventRacingStarted, hiddenLine(world, *panel.body, "EventRacingStarted", "A new race has started!", 52).gameObject());
    engine::GameObject& live = panelColumn(world, *panel.body, "EventIsLive", 20);
    live.setActive(false);
    // The live column is linked twice, here and as the board's EventIsLive, so two components can
    // switch the same object.
    engine::set(race, &EventRacing::racePanel, live);
    engine::GameObject& clock = bodyRow(world, live, "Clock", 90, 14);
    panelIcon(world, clock, "Icon", "clock", 70, palette::kPanelLight);
    engine::UiText& time = sizedText(world, "RaceTime", clock, "", 60, { 0, 0 }, { 300, 80 });
    time.align = engine::TextAlign::Left;
    engine::set(race, &EventRacing::timerText1, time);
    raceBar(world, live, board, "You", "You", &EventRacingSystem::you, &EventRacingSystem::yourPlace_Text);
    // The names are offset by one: Enemy1 is shown as "Racer 2" and Enemy2 as "Racer 3", with the
    // player as the first racer, which is how Number2Win and Number3Win count as well.
    raceBar(world, live, board, "Enemy1", "Racer 2", &EventRacingSystem::Enemy1, &EventRacingSystem::Enemy1Place_Text);
    raceBar(world, live, board, "Enemy2", "Racer 3", &EventRacingSystem::Enemy2, &EventRacingSystem::Enemy2Place_Text);
    buildLivePrizes(world, live, wins);
    engine::set(board, &EventRacingSystem::EventIsLive, live);

    buildRaceOutcome(world, *panel.body, board, wins);
    // Holds the pause countdown as a sibling of the live column, so that either can be shown
    // without the other.
    engine::GameObject& waiting = panelColumn(world, *panel.body, "WaitingForEvent", 8);
    waiting.setActive(false);
    engine::UiText& next = bodyText(world, waiting, "NextRaceIn", "Next race in", 48, 1);
    next.color = palette::kCardQuietText;
    next.outlineWidth = 0;
    engine::set(pause, &UntilNextEventRacing::timerText1, bodyText(world, waiting, "PauseTime", "", 64, 1));
    engine::set(board, &EventRacingSystem::WaitingForEvent, waiting);

    Panel info = buildPanel(world, "RaceInfoPanel", canvas, "How to win");
    bodyText(world, *info.body, "RaceInfoText", "Complete 15 levels before the other racers to win the prize.", 52, 3);
    engine::set(wins, &EventRacingWins::InfoPanel, *info.backdrop);
    engine::GameObject& ways = actionRow(world, *panel.actions, "BoardWays", 110);
    wayOut(world, ways, "RaceInfo", "How to win").bind(wins, "EnableInfo");
    showOnClick(wayOut(world, ways, "CloseRaceBoard", "Close"), *panel.backdrop, false);

    // The components are kept as Refs that are tested when the function runs, whereas the world is
    // captured by plain reference and must outlive the returned function.
    engine::Ref<EventRacing> raceRef = race;
    engine::Ref<EventRacingSystem> boardRef = board;
    return [raceRef, boardRef, &world](int level) {
        // The level is written to the store first, then given to the board, and the race starts
        // last, so the board already knows its starting level. With level 7, the store and the
        // board both get 7. The write happens even if a component is gone.
        world.store().setInt(keys::whenEventStarted, level);
        if (boardRef)
            boardRef->raceStartedAt(level);
        if (raceRef)
            raceRef->triggerStart();
    };
}

}

// Used by the menu and the gameplay scene alike; it needs nothing but the canvas and finds no
// other part of the scene, so it can be built last.
void buildNotificationBanner(engine::World& world, engine::GameObject& canvas)
{
    // A canvas of its own above the pop-ups: a reminder that falls due while one is open is read, and closed by
    // a tap, instead of lying dimmed under it. The layer itself takes no presses; only the banner does.
    auto& layer = world.createObject("NotificationLayer", canvas);
    layer.addComponent<engine::UiRect>().fillParent();
    auto& layerCanvas = layer.addComponent<engine::Canvas>();
    layerCanvas.setSortOrder(kPanelSortOrder + 1);
    layerCanvas.setTopInset(kBannerInset);
    auto& bannerObject = uiObject(world, "NotificationBanner", layer, { 0.5f, 1 }, { 0, -150 }, { 1000, 240 });
    bannerObject.addComponent<engine::UiImage>().color = { 0.12f, 0.12f, 0.2f, 0.95f };
    // The component stands on an object of its own because the banner it shows is inactive most of
    // the time and could not be relied on to wake itself.
    auto& banner = world.createObject("NotificationBanners").addComponent<NotificationBanner>();
    engine::set(banner, &NotificationBanner::banner, bannerObject);
    engine::set(banner, &NotificationBanner::title, addText(world, "NotificationTitle", bannerObject, "", 50, { 0, 45 }));
    engine::set(banner, &NotificationBanner::text, addText(world, "NotificationText", bannerObject, "", 42, { 0, -45 }));
    // The whole banner is the button, so a tap anywhere on it closes it.
    bannerObject.addComponent<engine::UiButton>().bind(banner, "Close");
    bannerObject.setActive(false);
}

MetaMenu buildMetaMenu(engine::World& world, engine::GameObject& canvas, MenuParts parts)
{
    MoneySystem& money = parts.money;
    HeartSystem& hearts = parts.hearts;
    // Read from the hearts' own link at this moment, so that link must be set before buildMetaMenu
    // is called. The messages then work with the same manager as the menu's hearts.
    HeartManager* heartManager = hearts.heartManager.get();
    auto& notifications = world.createObject("Notifications");
    auto& send = notifications.addComponent<NewNotification>();
    auto& call = notifications.addComponent<CallNotification>();
    engine::set(call, &CallNotification::newNotification, send);
    // Set in the menu and left untouched in the level's notifications, which is how
    // CallNotification can tell the two scenes apart.
    engine::set(call, &CallNotification::isFirstScreen, true);
    engine::set(call, &CallNotification::heartManager, heartManager);
    auto& mobile = notifications.addComponent<MobileNotifications>();
    engine::set(mobile, &MobileNotifications::heartManager, heartManager);

    buildDailyReward(world, canvas, money, call, parts.dailyButton, parts.scenes);
    buildGift(world, canvas, hearts, call);
    MetaMenu menu;
    // Passed on to the caller, since the level gates that decide when the first race begins are
    // outside this builder.
    menu.startRace = buildRace(world, canvas, money, parts.raceButton);
    buildNotificationBanner(world, canvas);
    return menu;
}

namespace {

// One thing the offer may grant: its picture and its name, shown as one when the offer is for it.
engine::GameObject& offerItem(engine::World& world, engine::GameObject& body, const std::string& key, const char* sprite, glm::vec4 tint,
    const std::string& text)
{
    engine::GameObject& item = panelColumn(world, body, key.c_str(), 16);
    engine::GameObject& picture = bodyRow(world, item, "Picture", 170, 0);
    // Looks at the first character only: a name that is empty selects the swatch, and the pointer
    // itself must never be null.
    if (*sprite)
        panelIcon(world, picture, "Icon", sprite, 160, tint);
    else {
        // A swatch of the look itself, for skins and backgrounds.
        auto& swatch = uiObject(world, "Swatch", picture, {}, {}, { 240, 160 });
        image(swatch, tint).cornerRadius = 36;
        swatch.getComponent<engine::UiImage>()->raycastTarget = false;
    }
    bodyText(world, item, "Name", text, 60, 2);
    // Every item starts hidden, so the card shows nothing until the offer picks one.
    item.setActive(false);
    return item;
}

// What the in-level offer can grant, each with its hidden display on the offer's card, by the item's key.
std::map<std::string, engine::Ref<engine::GameObject>> offerDisplays(engine::World& world, engine::GameObject& body)
{
    std::map<std::string, engine::Ref<engine::GameObject>> displays;
    // Numbering starts at 2, so skin 1 is not on offer. The catalog counts from 0: i = 2 reads
    // index 1 and i = 9 index 8, so it must hold at least nine skins.
    for (int i = 2; i <= 9; ++i) {
        std::string key = keys::Bought.of(i);
        const SpringSkin& skin = springSkins()[static_cast<std::size_t>(i - 1)];
        displays[key] = offerItem(world, body, key, "", skin.showcase, "Spring skin: " + std::string(skin.name));
    }
    // The same shift applies to backgrounds: 2 to 18 read indexes 1 to 17. With eight skins,
    // seventeen backgrounds and the four items below, the map has 29 entries.
    for (int i = 2; i <= 18; ++i) {
        std::string key = keys::BoughtBack.of(i);
        const Background& back = backgrounds()[static_cast<std::size_t>(i - 1)];
        displays[key] = offerItem(world, body, key, "", back.base, "Background: " + std::string(back.name));
    }
    // These four keys are literals and not built from the stored keys, so they must match the
    // names the offer uses to find a display.
    displays["GetSuperPower1"] = offerItem(world, body, "GetSuperPower1", "glove", { 0.95f, 0.45f, 0.5f, 1 }, "A punch booster");
    displays["GetSuperPower2"] = offerItem(world, body, "GetSuperPower2", "key", { 1.0f, 0.8f, 0.3f, 1 }, "A key booster");
    displays["GetSuperPower3"] = offerItem(world, body, "GetSuperPower3", "clock", { 0.45f, 0.7f, 1.0f, 1 }, "A timer booster");
    displays["GetFreeHearts"] = offerItem(world, body, "GetFreeHearts", "heart", { 1.0f, 0.78f, 0.2f, 1 }, "5 minutes of unlimited hearts");
    return displays;
}

}

// Receives no hearts from its caller, unlike the menu's builder, and therefore makes its own
// system, timer and manager on one object.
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
    // Can be set only now that the manager exists, which is why the notifications above were left
    // without it.
    engine::set(call, &CallNotification::heartManager, refill);

    Panel panel = buildPanel(world, "OfferInGame1", canvas, "A free gift for you!");
    panel.title->gameObject().setName("OfferTitle");
    // The component sits on the backdrop itself, so its active state is the panel's, and the
    // returned reference leads the caller straight to the backdrop.
    auto& offer = panel.backdrop->addComponent<GenerateSpecialOffer>();
    engine::set(offer, &GenerateSpecialOffer::timerSystem, timer);
    engine::set(offer, &GenerateSpecialOffer::superPower, powers);
    engine::set(offer, &GenerateSpecialOffer::hartSystem, hearts);
    engine::set(offer, &GenerateSpecialOffer::displays, offerDisplays(world, *panel.body));
    engine::Ref<AdsSystem> adsRef = ads;
    engine::UiButton& watch = primaryAction(world, *panel.actions, "WatchForOffer", "Take it");
    videoTag(world, watch);
    // The ads system is captured as a Ref and tested, because the button may be pressed after it
    // is gone; the press then does nothing.
    watch.addListener([adsRef] {
        if (!adsRef)
            return;
        // The id has to be set before the watch starts, so that the video runs under
        // "GetThatOffer" and not under an id left from an earlier one.
        adsRef->SetID("GetThatOffer");
        adsRef->StartAdWatch();
    });
    // Declining goes through the offer component instead of just hiding the backdrop, so the offer
    // learns of the refusal.
    wayOut(world, *panel.actions, "DeclineOffer", "No thanks").bind(offer, "Decline");
    // The link back from the ads: the button reaches AdsSystem, and AdsSystem reaches the offer
    // through this field.
    engine::set(ads, &AdsSystem::specialOffer, offer);
    // Comes after the offer's timer, powers, hearts and displays are linked, so the schedule is
    // applied to a fully wired component.
    OfferSchedule::apply(world, offer);
    buildNotificationBanner(world, canvas);
    return offer;
}

}
