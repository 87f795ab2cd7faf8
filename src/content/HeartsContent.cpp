#include "HeartsContent.h"

#include "game/AdsSystem.h"
#include "game/BuySystem.h"
#include "game/CollectThingsSystem.h"
#include "game/FreeHeartTimer.h"
#include "game/HeartManager.h"
#include "game/HeartSystem.h"
#include "game/HeartTimer.h"
#include "game/MoneySystem.h"
#include "game/SceneManage.h"
#include "game/StatsSystem.h"
#include "game/gameSceneSystem.h"

#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace content {

namespace {

engine::GameObject& box(engine::World& world, const char* name, engine::GameObject& parent, glm::vec2 anchor,
    glm::vec2 position, glm::vec2 size)
{
    auto& object = world.createObject(name, parent);
    auto& rect = object.addComponent<engine::UiRect>();
    rect.setAnchors(anchor, anchor);
    rect.position = position;
    rect.size = size;
    return object;
}

engine::UiText& label(engine::World& world, const char* name, engine::GameObject& parent, glm::vec2 position,
    float fontSize = 56)
{
    auto& object = box(world, name, parent, { 0.5f, 0.5f }, position, { 900, fontSize * 1.6f });
    auto& text = object.addComponent<engine::UiText>();
    text.fontSize = fontSize;
    return text;
}

engine::GameObject& panel(engine::World& world, const char* name, engine::GameObject& canvas, const char* title)
{
    auto& object = world.createObject(name, canvas);
    object.addComponent<engine::UiRect>().fillParent();
    object.addComponent<engine::UiImage>().color = { 0.1f, 0.08f, 0.2f, 0.85f };
    label(world, "Title", object, { 0, 400 }, 96).text = title;
    object.setActive(false);
    return object;
}

engine::UiButton& button(engine::World& world, const char* name, engine::GameObject& parent, const char* text,
    glm::vec2 position)
{
    auto& object = box(world, name, parent, { 0.5f, 0.5f }, position, { 560, 140 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    image.color = { 0.9f, 0.3f, 0.4f, 1 };
    label(world, "Label", object, { 0, 0 }, 52).text = text;
    return object.addComponent<engine::UiButton>();
}

engine::GameObject& heartBadge(engine::World& world, const char* name, engine::GameObject& parent)
{
    auto& object = box(world, name, parent, { 0, 0.5f }, { 70, 0 }, { 100, 100 });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::Sprite;
    image.sprite = "heart";
    image.color = { 0.95f, 0.3f, 0.4f, 1 };
    return object;
}

}

HeartSystem& buildMenuHearts(engine::World& world, engine::GameObject& canvas, MoneySystem& money, SceneManage* sceneManage)
{
    auto& bar = box(world, "Hearts", canvas, { 0, 1 }, { 220, -120 }, { 380, 120 });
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
    hearts.HowMuchHeartsYouHave = label(world, "HowMuchHeartsYouHave", bar, { 60, 0 });
    hearts.TimerShow = label(world, "TimerShow", bar, { 60, 0 });

    auto& none = panel(world, "NoMoreHearts", canvas, "No more hearts");
    hearts.NoMoreHearts = none;
    manager.timerText = label(world, "RefillText", none, { 0, 200 });
    auto& buy = none.addComponent<BuySystem>();
    buy.heartCost = kHeartCost;
    buy.heartSystem = hearts;
    buy.moneySystem = money;
    buy.sceneMange = sceneManage;
    buy.HeartMeniu = none;
    buy.HeartCost_text = label(world, "HeartCost", none, { 0, 50 });
    button(world, "BuyHeart", none, "Buy a heart", { 0, -120 }).bind(buy, "BuyMoreHeart1");
    auto& moneyPanel = panel(world, "MoneyPanel", canvas, "Not enough coins");
    buy.MoneyPanel = moneyPanel;
    auto& arrived = panel(world, "GetFreeHearts", canvas, "5 hearts are back!");
    manager.GetFreeHearts = arrived;

    auto& wait = box(world, "FreeHeart", none, { 0.5f, 0.5f }, { 0, -420 }, { 900, 300 });
    auto& on = box(world, "IsOn", wait, { 0.5f, 0.5f }, { 0, 0 }, { 900, 120 });
    auto& off = box(world, "IfOff", wait, { 0.5f, 0.5f }, { 0, -130 }, { 900, 140 });
    freeHeart.timerText = label(world, "FreeHeartText", on, { 0, 0 }, 48);
    freeHeart.IsOn = on;
    freeHeart.IfOff = off;
    // IfOff is where the menu's ad placement puts its "Get15MinHeart" control.
    return hearts;
}

StatsSystem& buildLevelHearts(engine::World& world, engine::GameObject& canvas, gameSceneSystem* flow, AdsSystem* ads)
{
    auto& bar = box(world, "LevelHearts", canvas, { 0, 1 }, { 160, -120 }, { 260, 110 });
    auto& backdrop = bar.addComponent<engine::UiImage>();
    backdrop.shape = engine::UiShape::RoundedRectangle;
    // Dark like the coin counter, so the white count reads on it.
    backdrop.color = { 0.15f, 0.15f, 0.2f, 0.8f };
    heartBadge(world, "Heart", bar);
    auto& stats = bar.addComponent<StatsSystem>();
    stats.hearts_text = label(world, "HeartsText", bar, { 40, 0 });
    stats.GameSceneSystem = flow;
    stats.adsSystem = ads;
    stats.NoMoreHearts = panel(world, "NoMoreHeartsInGame", canvas, "No more hearts");
    return stats;
}

CollectThingsSystem& buildEnergyLadder(engine::World& world, engine::GameObject& canvas, MoneySystem& money)
{
    auto& root = box(world, "EnergyLadder", canvas, { 0.5f, 0.5f }, { 0, 300 }, { 900, 400 });
    auto& ladder = root.addComponent<CollectThingsSystem>();
    ladder.moneySystem = money;
    auto& barObject = box(world, "Slider", root, { 0.5f, 0.5f }, { 0, 0 }, { 800, 60 });
    barObject.addComponent<engine::UiImage>().color = { 0.4f, 0.8f, 1.0f, 1 };
    ladder.slider = barObject.addComponent<engine::UiSlider>();
    ladder.countText = label(world, "Count", root, { 0, 80 });
    ladder.howMuchYouWillGet = label(world, "YouWillGet", root, { 0, -90 });
    const char* pictures[] = { "Punch", "Key", "Timer", "Money" };
    engine::Ref<engine::GameObject>* slots[] = { &ladder.Punch, &ladder.Key, &ladder.Timer, &ladder.Money };
    for (int i = 0; i < 4; ++i) {
        auto& picture = box(world, pictures[i], root, { 0.5f, 0.5f }, { 0, -170 }, { 120, 120 });
        picture.addComponent<engine::UiImage>().shape = engine::UiShape::Circle;
        picture.setActive(false);
        *slots[i] = picture;
    }
    auto& claimed = panel(world, "YouGotThis", canvas, "You got");
    ladder.YouGotThis = claimed;
    ladder.howMuchGot = label(world, "HowMuchGot", claimed, { 0, 0 }, 80);
    const char* claims[] = { "YouGotPunch", "YouGotKey", "YouGotTimer", "YouGotMoney" };
    engine::Ref<engine::GameObject>* claimSlots[] = { &ladder.YouGotPunch, &ladder.YouGotKey, &ladder.YouGotTimer, &ladder.YouGotMoney };
    for (int i = 0; i < 4; ++i) {
        auto& object = box(world, claims[i], claimed, { 0.5f, 0.5f }, { 0, -160 }, { 140, 140 });
        object.addComponent<engine::UiImage>().shape = engine::UiShape::Circle;
        object.setActive(false);
        *claimSlots[i] = object;
    }
    return ladder;
}

}
