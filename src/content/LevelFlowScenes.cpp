/*
 * Builds the gameplay, menu and loading scenes in code and registers them by name with the world,
 * so a scene's objects come into being when its builder runs. The menu and gameplay builders
 * create their systems first and then fill in the references between them. Gameplay prepares the
 * level choice before the board, then passes one bundle of links to the HUD and panel builders.
 * Some objects exist only once those builders have run, so the energy system, the result panels
 * and the extra-slot button are connected near the end. A flag shared between loading builds tells
 * the first one from later ones.
 */
#include "LevelFlowScenes.h"

#include "UiBuild.h"

#include "HeartsContent.h"
#include "LevelFlowUi.h"
#include "LevelTemplates.h"
#include "RewardFlyIn.h"

#include "game/ads/AdsSystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/DisplayTextTXT.h"
#include "game/economy/EnergySystem.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/ads/IntersitialAdController.h"
#include "game/menus/LevelSystem.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/menus/Loading.h"
#include "game/menus/ModeSystem.h"
#include "game/economy/MoneySystem.h"
#include "game/state/PlayerPrefsSaver.h"
#include "game/menus/SceneManage.h"
#include "game/economy/ShopSysten.h"
#include "game/lives/StatsSystem.h"
#include "game/level/Stoptimer.h"
#include "game/level/SuperPowers.h"
#include "game/economy/TicketSystem.h"
#include "game/level/gameSceneSystem.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <memory>

namespace content {

namespace {

// Scene values of the gameplay shop, in coins.
constexpr float kPunchPackPrice = 300;
constexpr float kKeyPackPrice = 250;
constexpr float kWatchPackPrice = 200;
constexpr float kHeartsPrice = 500;
constexpr float kContinuePrice = 100;

// An unset reference is skipped, so callers need no test of their own for panels the board may not
// have made.
void destroyIfSet(engine::World& world, const engine::Ref<engine::GameObject>& object)
{
    if (object)
        world.destroy(*object);
}

// The lookup by name comes first, so a world that already holds an object with this name gets no
// second one. Both the menu and the gameplay builder rely on this.
void ensureInterstitialGate(engine::World& world)
{
    if (!world.find("IntersitialAdController"))
        world.createObject("IntersitialAdController").addComponent<IntersitialAdController>();
}

// Meant for a freshly created object, because it adds the UiRect itself. Only position and size
// are set; the rect's other values keep their defaults.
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

// The saver is created ahead of the three systems it refers to, and its references are filled in
// once those exist. The scene manager needs the saver, and the heart controls need both the money
// system and the scene manager, so these steps have to follow in that order.
void buildMainMenu(engine::World& world)
{
    ensureInterstitialGate(world);
    auto& saverObject = world.createObject("PlayerPrefsSaver");
    auto& saver = saverObject.addComponent<PlayerPrefsSaver>();
    auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
    auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
    auto& shop = world.createObject("ShopSysten").addComponent<ShopSysten>();
    saver.moneySystem = money;
    saver.ticketSystem = tickets;
    saver.shopSysten = shop;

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
    // The operation is bound by its name as text, so renaming it on SceneManage means changing
    // this string as well.
    menuButton(world, canvas, "PlayButton", "Play", { 0, -100 }, { 620, 180 }).bind(sceneManage, "StartMainGameplay");
    buildMenuHearts(world, canvas, money, &sceneManage);
    buildEnergyLadder(world, canvas, money);

    auto& modes = world.createObject("ModeSystem");
    auto& mode = modes.addComponent<ModeSystem>();
    const char* names[] = { "normal", "pro", "expert" };
    // Points at the mark references in the same order as the names, so one index pairs "pro" with
    // mode2. Reordering one list alone would give a mode the mark of another.
    engine::Ref<engine::GameObject>* marks[] = { &mode.mode1, &mode.mode2, &mode.mode3 };
    for (int i = 0; i < 3; ++i) {
        // Columns stand 330 apart around the centre: i = 0 gives -330, 1 gives 0 and 2 gives 330.
        // With buttons 300 wide, a gap of 30 remains between neighbours.
        float x = -330.0f + 330.0f * static_cast<float>(i);
        engine::UiButton& button = menuButton(world, canvas, names[i], names[i], { x, -400 }, { 300, 120 });
        // The mode name travels inside the operation text, as in "SelectMode pro". The names are
        // therefore both label and argument, and rewording a label also changes what ModeSystem
        // receives.
        button.bind(mode, std::string("SelectMode ") + names[i]);
        auto& mark = world.createObject("Chosen", button.gameObject());
        rectOf(mark, { 0, -80 }, { 280, 12 });
        mark.addComponent<engine::UiImage>().color = { 1, 1, 1, 1 };
        *marks[i] = mark;
    }
}

void buildLoading(engine::World& world, bool applicationStart)
{
    auto& object = world.createObject("Loading");
    object.addComponent<Loading>().firstLoadScreen = applicationStart;
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& label = world.createObject("LoadingText", canvas);
    rectOf(label, { 0, 0 }, { 900, 120 });
    label.addComponent<engine::UiText>().text = "Loading...";
}

}

void buildLevelFlowGameplay(engine::World& world, const LevelFlowOptions& options)
{
    auto& saver = world.createObject("InsideGamePlayerPrefsSaver").addComponent<InsideGamePlayerPrefsSaver>();
    auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
    auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
    auto& flowObject = world.createObject("LevelSystemGamePlay");
    auto& flow = flowObject.addComponent<LevelSystemGamePlay>();
    auto& superPowers = world.createObject("SuperPowers").addComponent<SuperPowers>();
    saver.moneySystem = money;
    saver.ticketSystem = tickets;
    saver.levelSystemGamePlay = flow;
    saver.superPowers = superPowers;

    // The board is allocated empty and handed to the level templates before buildBoard runs. The
    // assignment below fills the same object in place, so code that kept the shared pointer sees
    // the finished board; replacing the pointer instead would leave such code with the empty one.
    // Nothing may read the board's references before that assignment.
    auto board = std::make_shared<Board>();
    auto& levels = world.createObject("GamePlayLevels").addComponent<GamePlayLevels>();
    fillLevelTemplates(levels, board, options.dataDir);
    *board = buildBoard(world);
    GameManager& manager = *board->gameManager;

    ensureInterstitialGate(world);
    engine::GameObject& canvas = *board->canvas;
    auto& sceneSystem = flowObject.addComponent<gameSceneSystem>();
    sceneSystem.insideGamePlayerPrefsSaver = saver;
    auto& shop = world.createObject("BuyGamePlaySystem").addComponent<BuyGamePlaySystem>();
    auto& adsObject = world.createObject("AdsSystem");
    auto& ads = adsObject.addComponent<AdsSystem>();
    // Takes the scene system and the ads by pointer, so both are created above. The returned stats
    // are needed for the shop and for the links below.
    StatsSystem& stats = buildLevelHearts(world, canvas, &sceneSystem, &ads);

    flow.gamePlayLevels = levels;
    flow.gameSceneSystem = sceneSystem;
    flow.moneySystem = money;
    flow.insideGamePlayerPrefsSaver = saver;
    flow.howMuchToGiveAfterWin = kBonusAfterWin;
    superPowers.levelSystemGamePlay = flow;
    // The boosters, the shop and the Stoptimer below are given this same board timer, so they act
    // on one clock.
    superPowers.timerSystem = board->timer;
    shop.moneySystem = money;
    shop.statsSystem = stats;
    shop.timerSystem = board->timer;
    shop.superPowers = superPowers;
    shop.PunchPackPrice = kPunchPackPrice;
    shop.KeyPackPrice = kKeyPackPrice;
    shop.WatchPrice = kWatchPackPrice;
    shop.HeartsPrice = kHeartsPrice;
    shop.continuePrice = kContinuePrice;
    // Found by name, since the camera is not created in this function. Without one, CameraT stays
    // unset.
    if (engine::GameObject* camera = world.find("Main Camera"))
        shop.CameraT = camera;
    ads.buyGamePlaySystem = shop;
    ads.levelSystemGamePlay = flow;
    ads.ticketSystem = tickets;
    ads.superPowerSystem = superPowers;
    ads.grantVideosAtOnce = options.grantVideosAtOnce;
    auto& hold = adsObject.addComponent<Stoptimer>();
    hold.timerSystem = board->timer;
    ads.stopTimer = hold;

    // The board's own result panels give way to the level flow's.
    destroyIfSet(world, board->winPanel);
    destroyIfSet(world, board->failedPanel);
    // The manager's reference is filled again by linkResultPanels, which points it at the gems
    // group of the new loss panel.
    destroyIfSet(world, manager.GemsPanel);

    // The heart system and the energy system are left unset here. As a result the loss panel's
    // leave button is bound directly to BackMainMenu, and the energy system receives its panels
    // separately below.
    LevelFlowLinks links { flow, sceneSystem, superPowers, shop, ads, money, stats, {} };
    buildGameplayHud(world, canvas, links);
    WinPanel win = buildWinPanel(world, canvas, links);
    LossPanels loss = buildLossPanels(world, canvas, links);
    // Has to follow buildLossPanels, whose gems and hearts groups it takes. That is also why the
    // level flow and the scene system get their energy reference this late.
    EnergySystem& energy = buildEnergySystem(world, canvas, loss.gems.get(), loss.hearts.get());
    flow.energySystem = energy;
    sceneSystem.energySystem = energy;
    buildMoneyPanel(world, canvas, links);
    // The counter is looked up by name and dereferenced without a test, so buildGameplayHud must
    // have created "CoinCounter" before this line.
    linkResultPanels(manager, win, loss, *world.find("CoinCounter"));
    // buildGameplayHud stores this button on the boosters, so copying it any earlier would copy an
    // unset reference.
    ads.plusOneButton = superPowers.PlusOnAD_Button;
    auto& arenaBack = world.createObject("ArenaBack");
    arenaBack.setActive(false);
    shop.ArenaBack = arenaBack;

    auto& label = world.createObject("LevelBanner", canvas);
    // Beside the extra-slot button, clear of the level label under the timer.
    rectOf(label, { -270, -560 }, { 480, 100 });
    auto& banner = label.addComponent<engine::UiText>();
    banner.fontSize = 48;
    banner.color = { 1, 1, 1, 0.7f };
    label.addComponent<DisplayTextTXT>().text = banner;
}

// The options are captured by value, so a build that happens long after registration does not
// depend on the caller's object.
void registerLevelFlowGameplayScene(engine::World& world, LevelFlowOptions options)
{
    world.scenes().registerScene(kMainGamePlayScene, [options](engine::World& w) { buildLevelFlowGameplay(w, options); });
}

void registerMenuAndLoadingScenes(engine::World& world)
{
    world.scenes().registerScene(kMainMenuScene, [](engine::World& w) { buildMainMenu(w); });
    // Held through a shared pointer so that copies of the builder function see one flag. The first
    // build reads false and passes true to buildLoading; later builds read true and pass false.
    auto started = std::make_shared<bool>(false);
    world.scenes().registerScene(kLoadingScene, [started](engine::World& w) {
        buildLoading(w, !*started);
        *started = true;
    });
}

}
