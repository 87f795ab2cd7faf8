#include "HeartsContent.h"

#include "UiBuild.h"

#include "game/ads/AdsSystem.h"
#include "game/lives/BuySystem.h"
#include "game/economy/CollectThingsSystem.h"
#include "game/lives/FreeHeartTimer.h"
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

engine::GameObject& panel(engine::World& world, const char* name, engine::GameObject& canvas, const char* title)
{
    auto& object = addPanel(world, name, canvas, { 0.1f, 0.08f, 0.2f, 0.85f });
    addText(world, "Title", object, title, 96, { 0, 400 });
    object.setActive(false);
    return object;
}

engine::UiButton& button(engine::World& world, const char* name, engine::GameObject& parent, const char* text,
    glm::vec2 position)
{
    return addButton(world, name, parent, text, position, { 0.9f, 0.3f, 0.4f, 1 }, { 560, 140 }, 52);
}

engine::GameObject& heartBadge(engine::World& world, const char* name, engine::GameObject& parent)
{
    auto& object = uiObject(world, name, parent, { 0, 0.5f }, { 70, 0 }, { 100, 100 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::Sprite;
    image.sprite = "heart";
    image.color = { 0.95f, 0.3f, 0.4f, 1 };
    return object;
}

}

HeartSystem& buildMenuHearts(engine::World& world, engine::GameObject& canvas, MoneySystem& money, SceneManage* sceneManage)
{
    auto& bar = uiObject(world, "Hearts", canvas, { 0, 1 }, { 220, -120 }, { 380, 120 });
    bar.addComponent<engine::UiImage>().shape = engine::UiShape::RoundedRectangle;
    auto& hearts = bar.addComponent<HeartSystem>();
    auto& timer = bar.addComponent<HeartTimer>();
    auto& manager = bar.addComponent<HeartManager>();
    auto& freeHeart = bar.addComponent<FreeHeartTimer>();
    hearts.heartTimer = timer;
    hearts.heartManager = manager;
    hearts.freeHeartTimer = freeHeart;
    manager.heartSystem = hearts;
    hearts.NotInfinityHearts = heartBadge(world, "NotInfinityHearts", bar);
    hearts.InfinityHearts = heartBadge(world, "InfinityHearts", bar);
    hearts.HowMuchHeartsYouHave = addText(world, "HowMuchHeartsYouHave", bar, "", 56, { 60, 0 });
    hearts.TimerShow = addText(world, "TimerShow", bar, "", 56, { 60, 0 });

    auto& none = panel(world, "NoMoreHearts", canvas, "No more hearts");
    hearts.NoMoreHearts = none;
    manager.timerText = addText(world, "RefillText", none, "", 56, { 0, 200 });
    auto& buy = none.addComponent<BuySystem>();
    buy.heartCost = kHeartCost;
    buy.heartSystem = hearts;
    buy.moneySystem = money;
    buy.sceneMange = sceneManage;
    buy.HeartMeniu = none;
    buy.HeartCost_text = addText(world, "HeartCost", none, "", 56, { 0, 50 });
    button(world, "BuyHeart", none, "Buy a heart", { 0, -120 }).bind(buy, "BuyMoreHeart1");
    auto& moneyPanel = panel(world, "MoneyPanel", canvas, "Not enough coins");
    buy.MoneyPanel = moneyPanel;
    auto& arrived = panel(world, "GetFreeHearts", canvas, "5 hearts are back!");
    manager.GetFreeHearts = arrived;

    auto& wait = uiObject(world, "FreeHeart", none, { 0.5f, 0.5f }, { 0, -420 }, { 900, 300 });
    auto& on = uiObject(world, "IsOn", wait, { 0.5f, 0.5f }, { 0, 0 }, { 900, 120 });
    auto& off = uiObject(world, "IfOff", wait, { 0.5f, 0.5f }, { 0, -130 }, { 900, 140 });
    freeHeart.timerText = addText(world, "FreeHeartText", on, "", 48, { 0, 0 });
    freeHeart.IsOn = on;
    freeHeart.IfOff = off;
    // IfOff is where the menu's ad placement puts its "Get15MinHeart" control.
    return hearts;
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
    stats.hearts_text = addText(world, "HeartsText", bar, "", 56, { 40, 0 });
    stats.GameSceneSystem = flow;
    stats.adsSystem = ads;
    stats.NoMoreHearts = panel(world, "NoMoreHeartsInGame", canvas, "No more hearts");
    return stats;
}

CollectThingsSystem& buildEnergyLadder(engine::World& world, engine::GameObject& canvas, MoneySystem& money)
{
    auto& root = uiObject(world, "EnergyLadder", canvas, { 0.5f, 0.5f }, { 0, 300 }, { 900, 400 });
    auto& ladder = root.addComponent<CollectThingsSystem>();
    ladder.moneySystem = money;
    auto& barObject = uiObject(world, "Slider", root, { 0.5f, 0.5f }, { 0, 0 }, { 800, 60 });
    barObject.addComponent<engine::UiImage>().color = { 0.4f, 0.8f, 1.0f, 1 };
    ladder.slider = barObject.addComponent<engine::UiSlider>();
    ladder.countText = addText(world, "Count", root, "", 56, { 0, 80 });
    ladder.howMuchYouWillGet = addText(world, "YouWillGet", root, "", 56, { 0, -90 });
    const char* pictures[] = { "Punch", "Key", "Timer", "Money" };
    engine::Ref<engine::GameObject>* slots[] = { &ladder.Punch, &ladder.Key, &ladder.Timer, &ladder.Money };
    for (int i = 0; i < 4; ++i) {
        auto& picture = uiObject(world, pictures[i], root, { 0.5f, 0.5f }, { 0, -170 }, { 120, 120 });
        picture.addComponent<engine::UiImage>().shape = engine::UiShape::Circle;
        picture.setActive(false);
        *slots[i] = picture;
    }
    auto& claimed = panel(world, "YouGotThis", canvas, "You got");
    ladder.YouGotThis = claimed;
    ladder.howMuchGot = addText(world, "HowMuchGot", claimed, "", 80, { 0, 0 });
    const char* claims[] = { "YouGotPunch", "YouGotKey", "YouGotTimer", "YouGotMoney" };
    engine::Ref<engine::GameObject>* claimSlots[] = { &ladder.YouGotPunch, &ladder.YouGotKey, &ladder.YouGotTimer, &ladder.YouGotMoney };
    for (int i = 0; i < 4; ++i) {
        auto& object = uiObject(world, claims[i], claimed, { 0.5f, 0.5f }, { 0, -160 }, { 140, 140 });
        object.addComponent<engine::UiImage>().shape = engine::UiShape::Circle;
        object.setActive(false);
        *claimSlots[i] = object;
    }
    return ladder;
}

}
