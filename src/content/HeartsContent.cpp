#include "HeartsContent.h"

#include "PanelLayout.h"
#include "UiBuild.h"

#include "game/ads/AdsSystem.h"
#include "game/lives/BuySystem.h"
#include "game/economy/CollectThingsSystem.h"
#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartBeat.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/economy/MoneySystem.h"
#include "game/menus/SceneManage.h"
#include "game/lives/StatsSystem.h"
#include "game/level/gameSceneSystem.h"

#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace content {

namespace {

// Placed from the parent's left edge: centred 62 in and 90 wide, it covers 17 to 107, and texts
// beside it have to start after that. The colour tints one shared sprite, so the red and the
// golden heart need no separate pictures.
engine::GameObject& heartBadge(engine::World& world, const char* name, engine::GameObject& parent,
    glm::vec4 color = { 0.95f, 0.3f, 0.4f, 1 })
{
    auto& object = uiObject(world, name, parent, { 0, 0.5f }, { 62, 0 }, { 90, 90 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::Sprite;
    image.sprite = "heart";
    image.color = color;
    return object;
}

// A card's one action when it only tells something: the close control, as its primary.
void addClose(engine::World& world, const char* name, Panel& panel, std::string_view label = "OK")
{
    closesPanel(primaryAction(world, *panel.actions, name, label), *panel.backdrop);
}

// The ladder's prizes as pictures: punch, key, timer, coins.
constexpr const char* kPrizeSprites[] = { "glove", "key", "clock", "coin" };
constexpr glm::vec4 kPrizeTints[] = { { 0.95f, 0.45f, 0.5f, 1 }, { 1.0f, 0.8f, 0.3f, 1 }, { 0.45f, 0.7f, 1.0f, 1 }, palette::kCoin };

// A row of hearts, to show what the hearts panels are about.
void heartRow(engine::World& world, engine::GameObject& parent, int count, glm::vec4 color = palette::kHeart)
{
    engine::GameObject& row = bodyRow(world, parent, "Hearts", 100, 14);
    for (int i = 0; i < count; ++i)
        panelIcon(world, row, "Heart", "heart", 90, color);
}

}

namespace {

// The count in the top bar: the badge that beats, the golden one of an infinite period, the count and the
// period's time in one place (the display loop shows one of them).
HeartSystem& buildHeartCounter(engine::World& world, engine::GameObject& canvas)
{
    // Dark under the white count, at the top left of the menu's top bar.
    auto& bar = uiObject(world, "Hearts", canvas, { 0.5f, 1 }, { -370, -110 }, { 280, 110 });
    auto& barImage = bar.addComponent<engine::UiImage>();
    barImage.shape = engine::UiShape::RoundedRectangle;
    barImage.color = kTopBarBox;
    auto& hearts = bar.addComponent<HeartSystem>();
    auto& timer = bar.addComponent<HeartTimer>();
    auto& manager = bar.addComponent<HeartManager>();
    auto& freeHeart = bar.addComponent<FreeHeartTimer>();
    engine::set(hearts, &HeartSystem::heartTimer, timer);
    engine::set(hearts, &HeartSystem::heartManager, manager);
    engine::set(hearts, &HeartSystem::freeHeartTimer, freeHeart);
    engine::set(manager, &HeartManager::heartSystem, hearts);
    auto& badge = heartBadge(world, "NotInfinityHearts", bar);
    engine::set(hearts, &HeartSystem::NotInfinityHearts, badge);
    auto& beat = bar.addComponent<HeartBeat>();
    engine::set(beat, &HeartBeat::heartSystem, hearts);
    engine::set(beat, &HeartBeat::pulse, badge.addComponent<engine::UiPulse>());
    auto& golden = heartBadge(world, "InfinityHearts", bar, { 1.0f, 0.78f, 0.2f, 1 });
    golden.setActive(false);
    engine::set(hearts, &HeartSystem::InfinityHearts, golden);
    engine::UiText& count = addText(world, "HowMuchHeartsYouHave", bar, "5", 60, { 50, 0 });
    count.gameObject().getComponent<engine::UiRect>()->size = { 160, 100 };
    engine::set(hearts, &HeartSystem::HowMuchHeartsYouHave, count);
    engine::set(hearts, &HeartSystem::HeartCountTXT, count.gameObject());
    engine::UiText& period = addText(world, "TimerShow", bar, "", 46, { 50, 0 });
    period.gameObject().getComponent<engine::UiRect>()->size = { 170, 100 };
    period.gameObject().setActive(false);
    engine::set(hearts, &HeartSystem::TimerShow, period);
    return hearts;
}

// Under the top bar: the free refill's countdown once it runs.
void buildRefillCountdown(engine::World& world, engine::GameObject& canvas, HeartManager& manager)
{
    auto& refill = uiObject(world, "HeartsRefill", canvas, { 0.5f, 1 }, { -200, -196 }, { 620, 54 });
    auto& refillImage = refill.addComponent<engine::UiImage>();
    refillImage.shape = engine::UiShape::RoundedRectangle;
    refillImage.cornerRadius = 30;
    refillImage.color = kTopBarBox;
    engine::UiText& refillText = addText(world, "RefillCountdown", refill, "Out of hearts? 5 come back free", 32);
    refillText.gameObject().getComponent<engine::UiRect>()->size = { 600, 52 };
    engine::set(manager, &HeartManager::timerText2, refillText);
}

// The out-of-hearts panel with a heart for coins (and the not-enough-coins panel it may open), the free
// hearts' arrival, and the free heart's wait ("IsOn", "IfOff": where the menu's ad placement puts its
// "Get15MinHeart" control).
void buildOutOfHearts(engine::World& world, engine::GameObject& canvas, HeartSystem& hearts, MoneySystem& money, SceneManage* sceneManage)
{
    HeartManager& manager = *hearts.heartManager;
    Panel none = buildPanel(world, "NoMoreHearts", canvas, "No more hearts");
    engine::set(hearts, &HeartSystem::NoMoreHearts, *none.backdrop);
    heartRow(world, *none.body, 5, { 0.55f, 0.5f, 0.68f, 1 });
    engine::set(manager, &HeartManager::timerText, bodyText(world, *none.body, "RefillText", "", 48, 1));
    auto& buy = none.backdrop->addComponent<BuySystem>();
    engine::set(buy, &BuySystem::heartCost, kHeartCost);
    engine::set(buy, &BuySystem::heartSystem, hearts);
    engine::set(buy, &BuySystem::moneySystem, money);
    engine::set(buy, &BuySystem::sceneMange, sceneManage);
    engine::set(buy, &BuySystem::HeartMeniu, *none.backdrop);
    engine::UiButton& heart = primaryAction(world, *none.actions, "BuyHeart", "Buy a heart");
    engine::set(buy, &BuySystem::HeartCost_text, priceTag(world, heart));
    heart.bind(buy, "BuyMoreHeart1");
    // Where the menu's ad placement puts its two heart videos, side by side.
    actionRow(world, *none.actions, "Videos");
    // The free hearts' wait: its time while it runs ("IsOn"), else the video that starts it ("IfOff", where the
    // ad placement puts its "Get15MinHeart" control).
    FreeHeartTimer& freeHeart = *hearts.freeHeartTimer;
    engine::GameObject& wait = panelColumn(world, *none.actions, "FreeHeart");
    engine::GameObject& on = panelColumn(world, wait, "IsOn");
    engine::GameObject& off = panelColumn(world, wait, "IfOff");
    engine::UiText& waitText = bodyText(world, on, "FreeHeartText", "", 46, 1);
    waitText.color = palette::kCardQuietText;
    engine::set(freeHeart, &FreeHeartTimer::timerText, waitText);
    engine::set(freeHeart, &FreeHeartTimer::IsOn, on);
    engine::set(freeHeart, &FreeHeartTimer::IfOff, off);
    closesPanel(wayOut(world, *none.actions, "CloseNoMoreHearts", "Not now"), *none.backdrop);

    Panel moneyPanel = buildPanel(world, "MoneyPanel", canvas, "Not enough coins");
    bodyText(world, *moneyPanel.body, "Hint", "Win levels to earn coins, then come back for a heart.", 48, 2);
    addClose(world, "CloseMoneyPanel", moneyPanel);
    engine::set(buy, &BuySystem::MoneyPanel, *moneyPanel.backdrop);
    Panel arrived = buildPanel(world, "GetFreeHearts", canvas, "5 hearts are back!");
    heartRow(world, *arrived.body, 5);
    addClose(world, "CloseFreeHearts", arrived, "Great!");
    engine::set(manager, &HeartManager::GetFreeHearts, *arrived.backdrop);
}

}

HeartSystem& buildMenuHearts(engine::World& world, engine::GameObject& canvas, MoneySystem& money, SceneManage* sceneManage)
{
    HeartSystem& hearts = buildHeartCounter(world, canvas);
    buildRefillCountdown(world, canvas, *hearts.heartManager);
    buildOutOfHearts(world, canvas, hearts, money, sceneManage);
    return hearts;
}

// Call this after the rest of the menu is on the canvas, since anything added later would cover
// the panels again. Each raise puts its panel on top of those before, so the order of the calls is
// the stacking order, with the returned hearts last. Empty links are skipped.
void raiseMenuHeartPanels(HeartSystem& hearts)
{
    auto raise = [](const engine::Ref<engine::GameObject>& panel) {
        if (panel)
            panel->transform().setAsLastSibling();
    };
    raise(hearts.NoMoreHearts);
    // Buying a heart on the out-of-hearts panel may open the coins panel over it.
    if (hearts.NoMoreHearts) {
        // HeartSystem has no link to the coins panel; the way to it leads through the shop on the
        // out-of-hearts panel.
        if (BuySystem* buy = hearts.NoMoreHearts->getComponent<BuySystem>())
            raise(buy->MoneyPanel);
    }
    if (HeartManager* manager = hearts.heartManager.get())
        raise(manager->GetFreeHearts);
}

StatsSystem& buildLevelHearts(engine::World& world, engine::GameObject& canvas, gameSceneSystem* flow, AdsSystem* ads)
{
    auto& bar = uiObject(world, "LevelHearts", canvas, { 0, 1 }, { 160, -120 }, { 260, 110 });
    auto& backdrop = bar.addComponent<engine::UiImage>();
    backdrop.shape = engine::UiShape::RoundedRectangle;
    // Dark like the coin counter, so the white count reads on it.
    backdrop.color = { 0.15f, 0.15f, 0.2f, 0.8f };
    heartBadge(world, "Heart", bar);
    auto& stats = bar.addComponent<StatsSystem>();
    engine::set(stats, &StatsSystem::hearts_text, addText(world, "HeartsText", bar, "", 56, { 40, 0 }));
    engine::set(stats, &StatsSystem::GameSceneSystem, flow);
    engine::set(stats, &StatsSystem::adsSystem, ads);
    engine::set(stats, &StatsSystem::NoMoreHearts, *buildPanel(world, "NoMoreHeartsInGame", canvas, "No more hearts").backdrop);
    return stats;
}

engine::GameObject& buildLeaveConfirmation(engine::World& world, engine::GameObject& canvas, gameSceneSystem& flow, HeartSystem& hearts)
{
    // Staying is the safe choice, so it is the primary one; leaving, which costs a heart, is the quiet one.
    Panel ask = buildPanel(world, "Surender", canvas, "Leave the level?");
    heartRow(world, *ask.body, 1);
    bodyText(world, *ask.body, "Cost", "Leaving costs a heart.", 50, 1);
    closesPanel(primaryAction(world, *ask.actions, "StayButton", "Keep playing"), *ask.backdrop);
    wayOut(world, *ask.actions, "LeaveYesButton", "Leave").bind(flow, "BackMainMenu");
    engine::set(hearts, &HeartSystem::Surender, *ask.backdrop);
    return *ask.backdrop;
}

CollectThingsSystem& buildEnergyLadder(engine::World& world, engine::GameObject& canvas, MoneySystem& money)
{
    auto& root = uiObject(world, "EnergyLadder", canvas, { 0.5f, 0.5f }, { 0, 300 }, { 900, 360 });
    auto& ladder = root.addComponent<CollectThingsSystem>();
    engine::set(ladder, &CollectThingsSystem::moneySystem, money);
    addText(world, "Caption", root, "Energy: fill the bar for a prize", 44, { 0, 150 });
    auto& barObject = uiObject(world, "Slider", root, { 0.5f, 0.5f }, { -60, 10 }, { 640, 60 });
    // A dark groove the energy fills from the left; a light one read as a full bar at 0.
    engine::UiImage& groove = image(barObject, { 0.08f, 0.08f, 0.2f, 1 });
    groove.cornerRadius = 30;
    engine::set(ladder, &CollectThingsSystem::slider, barObject.addComponent<engine::UiSlider>());
    ladder.slider->interactable = false;
    engine::set(ladder, &CollectThingsSystem::countText, addText(world, "Count", root, "", 50, { -60, 75 }));
    // The prize: its picture and how much of it, side by side at the end of the bar.
    const char* pictures[] = { "Punch", "Key", "Timer", "Money" };
    const glm::vec4 tints[] = { { 0.9f, 0.3f, 0.35f, 1 }, { 0.95f, 0.75f, 0.2f, 1 }, { 0.3f, 0.6f, 0.95f, 1 }, { 1.0f, 0.82f, 0.25f, 1 } };
    engine::Link<engine::GameObject> CollectThingsSystem::*slots[] = { &CollectThingsSystem::Punch, &CollectThingsSystem::Key, &CollectThingsSystem::Timer, &CollectThingsSystem::Money };
    for (int i = 0; i < 4; ++i) {
        auto& picture = uiObject(world, pictures[i], root, { 0.5f, 0.5f }, { 340, 10 }, { 130, 130 });
        auto& image = picture.addComponent<engine::UiImage>();
        image.color = tints[i];
        if (i == 3) {
            image.shape = engine::UiShape::Sprite;
            image.sprite = "coin";
        } else {
            image.shape = engine::UiShape::Circle;
            engine::UiText& name = addText(world, "Name", picture, pictures[i], 30);
            name.gameObject().getComponent<engine::UiRect>()->size = { 130, 50 };
        }
        picture.setActive(false);
        engine::set(ladder, slots[i], picture);
    }
    engine::set(ladder, &CollectThingsSystem::howMuchYouWillGet, addText(world, "YouWillGet", root, "", 44, { 340, -85 }));
    ladder.howMuchYouWillGet->gameObject().getComponent<engine::UiRect>()->size = { 220, 70 };
    // What the claim paid: its picture and how much, on a card whose one action closes it (the panel covers
    // the menu, play control included: without its way out a claim would end the game).
    Panel claimed = buildPanel(world, "YouGotThis", canvas, "You got");
    engine::GameObject& prize = bodyRow(world, *claimed.body, "Prize", 150, 24);
    const char* claims[] = { "YouGotPunch", "YouGotKey", "YouGotTimer", "YouGotMoney" };
    engine::Link<engine::GameObject> CollectThingsSystem::*claimSlots[] = { &CollectThingsSystem::YouGotPunch, &CollectThingsSystem::YouGotKey, &CollectThingsSystem::YouGotTimer, &CollectThingsSystem::YouGotMoney };
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& picture = panelIcon(world, prize, claims[i], kPrizeSprites[i], 140, kPrizeTints[i]);
        picture.setActive(false);
        engine::set(ladder, claimSlots[i], picture);
    }
    engine::UiText& got = sizedText(world, "HowMuchGot", prize, "", 90, { 0, 0 }, { 260, 130 });
    got.align = engine::TextAlign::Left;
    engine::set(ladder, &CollectThingsSystem::howMuchGot, got);
    addClose(world, "CloseYouGotThis", claimed, "Great!");
    engine::set(ladder, &CollectThingsSystem::YouGotThis, *claimed.backdrop);
    return ladder;
}

}
