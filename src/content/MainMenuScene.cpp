#include "MainMenuScene.h"

#include "UiBuild.h"

#include "GameScenes.h"
#include "HeartsContent.h"
#include "SceneLinks.h"

#include "game/ads/IntersitialAdController.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/ShopSysten.h"
#include "game/economy/TicketSystem.h"
#include "game/lives/BuySystem.h"
#include "game/lives/FreeHeartTimer.h"
#include "game/lives/HeartTimer.h"
#include "game/lives/HeartManager.h"
#include "game/lives/HeartSystem.h"
#include "game/menus/LevelSystem.h"
#include "game/menus/ModeSystem.h"
#include "game/menus/SceneManage.h"
#include "game/state/PlayerPrefsSaver.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <string>

namespace content {

namespace {

engine::UiRect& rectOf(engine::GameObject& object, glm::vec2 position, glm::vec2 size)
{
    auto& rect = object.addComponent<engine::UiRect>();
    rect.position = position;
    rect.size = size;
    return rect;
}

engine::UiButton& menuButton(engine::World& world, engine::GameObject& canvas, const char* name, const char* text, glm::vec2 at, glm::vec2 size)
{
    return addButton(world, name, canvas, text, at, kButtonGreen, size, 56);
}

void requireHearts(SceneLinks& links, HeartSystem& hearts)
{
    links.require(hearts, "heartTimer", hearts.heartTimer);
    links.require(hearts, "heartManager", hearts.heartManager);
    links.require(hearts, "freeHeartTimer", hearts.freeHeartTimer);
    links.require(hearts, "NoMoreHearts", hearts.NoMoreHearts);
    if (HeartManager* manager = hearts.heartManager.get())
        links.require(*manager, "heartSystem", manager->heartSystem);
    if (hearts.NoMoreHearts) {
        if (BuySystem* buy = hearts.NoMoreHearts->getComponent<BuySystem>()) {
            links.require(*buy, "heartSystem", buy->heartSystem);
            links.require(*buy, "moneySystem", buy->moneySystem);
            links.require(*buy, "sceneMange", buy->sceneMange);
            links.require(*buy, "HeartMeniu", buy->HeartMeniu);
            links.require(*buy, "MoneyPanel", buy->MoneyPanel);
        }
    }
}

}

engine::Result<void> buildMainMenu(engine::World& world)
{
    const auto before = rootsOf(world);
    SceneLinks links(kMainMenuScene);

    if (!world.find("IntersitialAdController"))
        world.createObject("IntersitialAdController").addComponent<IntersitialAdController>();
    auto& saverObject = world.createObject("PlayerPrefsSaver");
    auto& saver = saverObject.addComponent<PlayerPrefsSaver>();
    auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
    auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
    auto& shop = world.createObject("ShopSysten").addComponent<ShopSysten>();
    saver.moneySystem = money;
    saver.ticketSystem = tickets;
    saver.shopSysten = shop;
    links.require(saver, "moneySystem", saver.moneySystem);
    links.require(saver, "ticketSystem", saver.ticketSystem);
    links.require(saver, "shopSysten", saver.shopSysten);

    auto& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();

    auto& title = world.createObject("Title", canvas);
    rectOf(title, { 0, 500 }, { 900, 160 });
    auto& titleText = title.addComponent<engine::UiText>();
    titleText.text = "Coilix";
    titleText.fontSize = 140;
    auto& levelLabel = world.createObject("LevelLabel", canvas);
    rectOf(levelLabel, { 0, 250 }, { 600, 100 });
    auto& levelText = levelLabel.addComponent<engine::UiText>();
    levelText.fontSize = 64;
    auto& levels = world.createObject("LevelSystem").addComponent<LevelSystem>();
    levels.text1 = levelText;
    auto& coins = world.createObject("Coins", canvas);
    rectOf(coins, { 0, 150 }, { 600, 90 });
    money.money_Text = coins.addComponent<engine::UiText>();

    auto& sceneManage = world.createObject("SceneManage").addComponent<SceneManage>();
    sceneManage.playerPrefsSaver = saver;
    links.require(sceneManage, "playerPrefsSaver", sceneManage.playerPrefsSaver);
    // Built before the hearts so that their panels lie over it.
    engine::UiButton& play = menuButton(world, canvas, "PlayButton", "Play", { 0, -100 }, { 620, 180 });
    HeartSystem& hearts = buildMenuHearts(world, canvas, money, &sceneManage);
    play.bind(hearts, "StartGame");
    requireHearts(links, hearts);
    buildEnergyLadder(world, canvas, money);

    auto& modes = world.createObject("ModeSystem");
    auto& mode = modes.addComponent<ModeSystem>();
    const char* names[] = { "normal", "pro", "expert" };
    engine::Ref<engine::GameObject>* marks[] = { &mode.mode1, &mode.mode2, &mode.mode3 };
    for (int i = 0; i < 3; ++i) {
        float x = -330.0f + 330.0f * static_cast<float>(i);
        engine::UiButton& button = menuButton(world, canvas, names[i], names[i], { x, -400 }, { 300, 120 });
        button.bind(mode, std::string("SelectMode ") + names[i]);
        auto& mark = world.createObject("Chosen", button.gameObject());
        rectOf(mark, { 0, -80 }, { 280, 12 });
        mark.addComponent<engine::UiImage>().color = { 1, 1, 1, 1 };
        *marks[i] = mark;
    }
    return finishScene(world, links, before);
}

}
