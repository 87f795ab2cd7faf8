#include "MainGamePlayScene.h"

#include "UiBuild.h"

#include "DebugPanel.h"
#include "GameplayControls.h"
#include "HeartsContent.h"
#include "LevelFlowUi.h"
#include "LevelTemplates.h"
#include "MetaContent.h"
#include "RewardFlyIn.h"
#include "SceneLinks.h"

#include "content/AnalyticsContent.h"

#include "game/ads/AdsSystem.h"
#include "AdsContent.h"
#include "game/ads/IntersitialAdController.h"
#include "game/economy/EnergySystem.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/economy/TicketSystem.h"
#include "game/level/BuyGamePlaySystem.h"
#include "game/level/DisplayTextTXT.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/level/ModeSystemInside.h"
#include "game/level/Stoptimer.h"
#include "game/level/SuperPowers.h"
#include "game/menus/creatives.h"
#include "game/menus/minitutorial.h"
#include "game/level/TimerSystem.h"
#include "game/level/gameSceneSystem.h"
#include "game/lives/HeartSystem.h"
#include "game/lives/HeartTimer.h"
#include "game/lives/StatsSystem.h"
#include "game/row/AddpLUSoNE.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"

#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <memory>
#include <string>

namespace content {

namespace {

// Scene values of the gameplay shop, in coins (the booster packs' are in the header).
constexpr float kHeartsPrice = 500;
constexpr float kContinuePrice = 100;

void ensureInterstitialGate(engine::World& world)
{
    if (!world.find("IntersitialAdController"))
        world.createObject("IntersitialAdController").addComponent<IntersitialAdController>();
}

void requireBoard(SceneLinks& links, const Board& board)
{
    links.require(*board.gameManager, "timerSystem", board.gameManager->timerSystem);
    links.require(*board.gameManager, "slotManager", board.gameManager->slotManager);
    links.require(*board.timer, "gameManager", board.timer->gameManager);
    links.requireAll(*board.slotControl, "slots", board.slotControl->slots);
    links.requireAll(*board.slotControl, "positions", board.slotControl->positions);
    links.requireAll(*board.slotManager, "slotObjects", board.slotManager->slotObjects);
    for (const auto& slot : board.slots)
        links.require(*slot, "gameManager", slot->gameManager);
    links.require(*board.punch, "gameManager", board.punch->gameManager);
    links.require(*board.plusOne, "slotControl", board.plusOne->slotControl);
    links.require(*board.plusOne, "Position7", board.plusOne->Position7);
    links.require(*board.plusOne, "slot7", board.plusOne->slot7);
}

void requireResultPanels(SceneLinks& links, const GameManager& manager)
{
    links.require(manager, "Win", manager.Win);
    links.require(manager, "Failed", manager.Failed);
    links.require(manager, "FailedFirstTime", manager.FailedFirstTime);
    links.require(manager, "FailedSecondTime", manager.FailedSecondTime);
    links.require(manager, "MainFailPanel", manager.MainFailPanel);
    links.require(manager, "GemsPanel", manager.GemsPanel);
    links.require(manager, "Money", manager.Money);
}

// The mode the level is played in, from level 30 on: a pill in the mode's colour under the level label, where
// the "HARD LEVEL" badge leaves room; one per mode, hidden until ModeSystemInside shows the stored one.
void buildModeIndicator(engine::World& world, engine::GameObject& canvas, SceneLinks& links)
{
    auto& indicator = world.createObject("ModeSystemInside", canvas);
    indicator.addComponent<engine::UiRect>().fillParent();
    auto& modes = indicator.addComponent<ModeSystemInside>();
    const char* labels[] = { "NORMAL", "PRO", "EXPERT" };
    engine::Ref<engine::GameObject>* fields[] = { &modes.mode1, &modes.mode2, &modes.mode3 };
    const char* fieldNames[] = { "mode1", "mode2", "mode3" };
    for (std::size_t i = 0; i < 3; ++i) {
        auto& pill = uiObject(world, (std::string("Mode") + labels[i]).c_str(), indicator, { 0.5f, 1 }, { 0, -384 }, { 210, 50 });
        image(pill, palette::kModeColors[i]).raycastTarget = false;
        sizedText(world, "Label", pill, labels[i], 32, { 0, 0 }, { 200, 46 });
        pill.setActive(false);
        *fields[i] = pill;
        links.require(modes, fieldNames[i], *fields[i]);
    }
}

}

engine::Result<void> buildMainGamePlay(engine::World& world, const GameSceneOptions& options)
{
    const auto before = rootsOf(world);
    SceneLinks links(kMainGamePlayScene);

    auto& saver = world.createObject("InsideGamePlayerPrefsSaver").addComponent<InsideGamePlayerPrefsSaver>();
    auto& money = world.createObject("MoneySystem").addComponent<MoneySystem>();
    auto& tickets = world.createObject("TicketSystem").addComponent<TicketSystem>();
    auto& flowObject = world.createObject("LevelSystemGamePlay");
    auto& flow = flowObject.addComponent<LevelSystemGamePlay>();
    // Before SuperPowers: the booster's first unlock then comes after its tutorial (GameplayControls).
    auto& boosterTutorial = world.createObject("MiniTutorial").addComponent<minitutorial>();
    auto& superPowers = world.createObject("SuperPowers").addComponent<SuperPowers>();
    saver.moneySystem = money;
    saver.ticketSystem = tickets;
    saver.levelSystemGamePlay = flow;
    saver.superPowers = superPowers;
    links.require(saver, "moneySystem", saver.moneySystem);
    links.require(saver, "ticketSystem", saver.ticketSystem);
    links.require(saver, "levelSystemGamePlay", saver.levelSystemGamePlay);
    links.require(saver, "superPowers", saver.superPowers);

    auto board = std::make_shared<Board>();
    auto& levels = world.createObject("GamePlayLevels").addComponent<GamePlayLevels>();
    if (options.levels)
        fillLevelTemplates(levels, board, *options.levels);
    *board = buildBoard(world);
    requireBoard(links, *board);
    // The switch for recording advertising footage, off in play: on, it would hide the arena.
    auto& footage = world.createObject("creatives").addComponent<creatives>();
    footage.MainArena = board->arena;
    links.require(footage, "MainArena", footage.MainArena);
    GameManager& manager = *board->gameManager;

    ensureInterstitialGate(world);
    engine::GameObject& canvas = *board->canvas;
    auto& sceneSystem = flowObject.addComponent<gameSceneSystem>();
    sceneSystem.insideGamePlayerPrefsSaver = saver;
    auto& shop = world.createObject("BuyGamePlaySystem").addComponent<BuyGamePlaySystem>();
    auto& adsObject = world.createObject("AdsSystem");
    auto& ads = adsObject.addComponent<AdsSystem>();
    StatsSystem& stats = buildLevelHearts(world, canvas, &sceneSystem, &ads);
    // The leave control asks first; its HeartSystem sits with the level's heart counter.
    auto& leave = stats.gameObject().addComponent<HeartSystem>();
    // Infinite-hearts grants made in the level (an offer) start their period here.
    leave.heartTimer = stats.gameObject().addComponent<HeartTimer>();

    flow.gamePlayLevels = levels;
    flow.gameSceneSystem = sceneSystem;
    flow.moneySystem = money;
    flow.insideGamePlayerPrefsSaver = saver;
    flow.howMuchToGiveAfterWin = kBonusAfterWin;
    superPowers.levelSystemGamePlay = flow;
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
    if (engine::GameObject* camera = world.find("Main Camera"))
        shop.CameraT = camera;
    ads.buyGamePlaySystem = shop;
    ads.levelSystemGamePlay = flow;
    ads.ticketSystem = tickets;
    ads.superPowerSystem = superPowers;
    auto& hold = adsObject.addComponent<Stoptimer>();
    hold.timerSystem = board->timer;
    ads.stopTimer = hold;
    buildNoInternetPanel(world, canvas, ads, &hold);

    LevelFlowLinks flowLinks { flow, sceneSystem, superPowers, shop, ads, money, stats, {}, leave };
    ResultPanels panels = buildResultPanels(world, canvas, manager, flowLinks);
    links.require(leave, "Surender", leave.Surender);
    links.require(leave, "heartTimer", leave.heartTimer);
    EnergySystem& energy = buildEnergySystem(world, canvas, panels.loss.gems.get(), panels.loss.hearts.get());
    energy.howmuch = panels.loss.gemsCount;
    manager.energySystem = energy;
    flow.energySystem = energy;
    sceneSystem.energySystem = energy;
    links.require(energy, "howmuch", energy.howmuch);
    links.require(energy, "GemsPanel", energy.GemsPanel);
    links.require(energy, "HeartsPanel", energy.HeartsPanel);
    links.require(manager, "energySystem", manager.energySystem);
    requireResultPanels(links, manager);
    ads.plusOneButton = superPowers.PlusOnAD_Button;
    linkAnalytics(buildAnalytics(world), &manager, &flow, &sceneSystem, &ads);
    GenerateSpecialOffer& offer = buildLevelMeta(world, canvas, *board->timer, superPowers, ads, links);
    raiseLevelPopUps(panels, flowLinks);
    auto& arenaBack = world.createObject("ArenaBack");
    arenaBack.setActive(false);
    shop.ArenaBack = arenaBack;

    links.require(flow, "gamePlayLevels", flow.gamePlayLevels);
    links.require(flow, "gameSceneSystem", flow.gameSceneSystem);
    links.require(flow, "moneySystem", flow.moneySystem);
    links.require(flow, "insideGamePlayerPrefsSaver", flow.insideGamePlayerPrefsSaver);
    links.require(flow, "energySystem", flow.energySystem);
    links.require(flow, "moneySpawner", flow.moneySpawner);
    links.require(sceneSystem, "insideGamePlayerPrefsSaver", sceneSystem.insideGamePlayerPrefsSaver);
    links.require(sceneSystem, "energySystem", sceneSystem.energySystem);
    links.require(superPowers, "levelSystemGamePlay", superPowers.levelSystemGamePlay);
    links.require(superPowers, "timerSystem", superPowers.timerSystem);
    links.require(shop, "moneySystem", shop.moneySystem);
    links.require(shop, "statsSystem", shop.statsSystem);
    links.require(shop, "timerSystem", shop.timerSystem);
    links.require(shop, "superPowers", shop.superPowers);
    links.require(shop, "GameOverScreen", shop.GameOverScreen);
    links.require(shop, "MoneyPanel", shop.MoneyPanel);
    links.require(shop, "ArenaBack", shop.ArenaBack);
    links.require(shop, "CameraT", shop.CameraT);
    links.require(stats, "GameSceneSystem", stats.GameSceneSystem);
    links.require(stats, "adsSystem", stats.adsSystem);
    links.require(stats, "NoMoreHearts", stats.NoMoreHearts);
    links.require(ads, "buyGamePlaySystem", ads.buyGamePlaySystem);
    links.require(ads, "levelSystemGamePlay", ads.levelSystemGamePlay);
    links.require(ads, "ticketSystem", ads.ticketSystem);
    links.require(ads, "superPowerSystem", ads.superPowerSystem);
    links.require(ads, "stopTimer", ads.stopTimer);

    auto& label = world.createObject("LevelBanner", canvas);
    // Beside the extra-slot button, clear of the level label under the timer.
    auto& rect = label.addComponent<engine::UiRect>();
    rect.position = { -270, -560 };
    rect.size = { 480, 100 };
    auto& banner = label.addComponent<engine::UiText>();
    banner.fontSize = 48;
    banner.color = { 1, 1, 1, 0.7f };
    label.addComponent<DisplayTextTXT>().text = banner;
    buildModeIndicator(world, canvas, links);
    // Last, so that it lies over everything else of the level.
    buildLeaveConfirmation(world, canvas, sceneSystem, leave);

    if (options.developer)
        buildDebugPanel(world, canvas, links, board->timer.get());
    const std::string tip = options.levels ? levelTip(*options.levels, currentLevel(world.store())) : std::string();
    buildGameplayControls(world, { &canvas, board.get(), &stats, &leave, &sceneSystem, &superPowers, &ads, &boosterTutorial, &offer, tip }, links);
    return finishScene(world, links, before);
}

}
