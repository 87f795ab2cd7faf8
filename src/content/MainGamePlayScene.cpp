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
#include "SettingsPanel.h"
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

// What the scene's steps have made so far, handed from one step to the next. The steps run in the order
// of the scene's objects, which is the order they wake up in.
struct Level {
    InsideGamePlayerPrefsSaver* saver { nullptr };
    MoneySystem* money { nullptr };
    TicketSystem* tickets { nullptr };
    LevelSystemGamePlay* flow { nullptr };
    minitutorial* boosterTutorial { nullptr };
    SuperPowers* superPowers { nullptr };
    GamePlayLevels* levels { nullptr };
    std::shared_ptr<Board> board { std::make_shared<Board>() };
    gameSceneSystem* sceneSystem { nullptr };
    BuyGamePlaySystem* shop { nullptr };
    AdsSystem* ads { nullptr };
    Stoptimer* hold { nullptr };
    StatsSystem* stats { nullptr };
    HeartSystem* leave { nullptr };
    GenerateSpecialOffer* offer { nullptr };

    engine::GameObject& canvas() const { return *board->canvas; }
    TimerSystem& timer() const { return *board->timer; }
    LevelFlowLinks flowLinks() const
    {
        return { flow, sceneSystem, superPowers, shop, ads, money, stats, {}, leave, board->timer, board->markers[6] };
    }
};

// Found by name, so a controller that already exists in the world is kept and no second one is
// made. The name in the lookup and the one in the creation must stay the same for that to hold.
void ensureInterstitialGate(engine::World& world)
{
    if (!world.find("IntersitialAdController"))
        world.createObject("IntersitialAdController").addComponent<IntersitialAdController>();
}

// First, so that the balances are loaded before anything reads them.
void buildPlayerState(engine::World& world, Level& level)
{
    level.saver = &world.createObject("InsideGamePlayerPrefsSaver").addComponent<InsideGamePlayerPrefsSaver>();
    level.money = &world.createObject("MoneySystem").addComponent<MoneySystem>();
    level.tickets = &world.createObject("TicketSystem").addComponent<TicketSystem>();
    level.flow = &world.createObject("LevelSystemGamePlay").addComponent<LevelSystemGamePlay>();
    // Before SuperPowers: the booster's first unlock then comes after its tutorial (GameplayControls).
    level.boosterTutorial = &world.createObject("MiniTutorial").addComponent<minitutorial>();
    level.superPowers = &world.createObject("SuperPowers").addComponent<SuperPowers>();
    InsideGamePlayerPrefsSaver& saver = *level.saver;
    engine::set(saver, &InsideGamePlayerPrefsSaver::moneySystem, *level.money);
    engine::set(saver, &InsideGamePlayerPrefsSaver::ticketSystem, *level.tickets);
    engine::set(saver, &InsideGamePlayerPrefsSaver::levelSystemGamePlay, *level.flow);
    engine::set(saver, &InsideGamePlayerPrefsSaver::superPowers, *level.superPowers);
}

// The level choice before the board: it places the layout before the level timer reads its time.
void buildLevelBoard(engine::World& world, Level& level, const GameSceneOptions& options)
{
    level.levels = &world.createObject("GamePlayLevels").addComponent<GamePlayLevels>();
    if (options.levels)
        fillLevelTemplates(*level.levels, level.board, *options.levels);
    *level.board = buildBoard(world);
    // The switch for recording advertising footage, off in play: on, it would hide the arena.
    auto& footage = world.createObject("creatives").addComponent<creatives>();
    engine::set(footage, &creatives::MainArena, level.board->arena);
    ensureInterstitialGate(world);
}

// The level's flow, shop and ads, and the heart counter with the leave control that asks first.
void buildLevelServices(engine::World& world, Level& level)
{
    level.sceneSystem = &level.flow->gameObject().addComponent<gameSceneSystem>();
    level.shop = &world.createObject("BuyGamePlaySystem").addComponent<BuyGamePlaySystem>();
    auto& adsObject = world.createObject("AdsSystem");
    level.ads = &adsObject.addComponent<AdsSystem>();
    level.stats = &buildLevelHearts(world, level.canvas(), level.sceneSystem, level.ads);
    level.leave = &level.stats->gameObject().addComponent<HeartSystem>();
    // Infinite-hearts grants made in the level (an offer) start their period here.
    engine::set(*level.leave, &HeartSystem::heartTimer, level.stats->gameObject().addComponent<HeartTimer>());
    level.hold = &adsObject.addComponent<Stoptimer>();
    engine::set(*level.hold, &Stoptimer::timerSystem, level.board->timer);
    buildNoInternetPanel(world, level.canvas(), *level.ads, level.hold);
}

void wireFlow(const Level& level)
{
    LevelSystemGamePlay& flow = *level.flow;
    engine::set(flow, &LevelSystemGamePlay::gamePlayLevels, *level.levels);
    engine::set(flow, &LevelSystemGamePlay::gameSceneSystem, *level.sceneSystem);
    engine::set(flow, &LevelSystemGamePlay::moneySystem, *level.money);
    engine::set(flow, &LevelSystemGamePlay::insideGamePlayerPrefsSaver, *level.saver);
    engine::set(flow, &LevelSystemGamePlay::howMuchToGiveAfterWin, kBonusAfterWin);
    engine::set(*level.sceneSystem, &gameSceneSystem::insideGamePlayerPrefsSaver, *level.saver);
    engine::set(*level.superPowers, &SuperPowers::levelSystemGamePlay, flow);
    engine::set(*level.superPowers, &SuperPowers::timerSystem, level.board->timer);
}

void wireShop(engine::World& world, const Level& level)
{
    BuyGamePlaySystem& shop = *level.shop;
    engine::set(shop, &BuyGamePlaySystem::moneySystem, *level.money);
    engine::set(shop, &BuyGamePlaySystem::statsSystem, *level.stats);
    engine::set(shop, &BuyGamePlaySystem::timerSystem, level.board->timer);
    engine::set(shop, &BuyGamePlaySystem::superPowers, *level.superPowers);
    engine::set(shop, &BuyGamePlaySystem::PunchPackPrice, kPunchPackPrice);
    engine::set(shop, &BuyGamePlaySystem::KeyPackPrice, kKeyPackPrice);
    engine::set(shop, &BuyGamePlaySystem::WatchPrice, kWatchPackPrice);
    engine::set(shop, &BuyGamePlaySystem::HeartsPrice, kHeartsPrice);
    engine::set(shop, &BuyGamePlaySystem::continuePrice, kContinuePrice);
    if (engine::GameObject* camera = world.find("Main Camera"))
        engine::set(shop, &BuyGamePlaySystem::CameraT, camera);
}

void wireAds(const Level& level)
{
    AdsSystem& ads = *level.ads;
    engine::set(ads, &AdsSystem::buyGamePlaySystem, *level.shop);
    engine::set(ads, &AdsSystem::levelSystemGamePlay, *level.flow);
    engine::set(ads, &AdsSystem::ticketSystem, *level.tickets);
    engine::set(ads, &AdsSystem::superPowerSystem, *level.superPowers);
    engine::set(ads, &AdsSystem::stopTimer, *level.hold);
}

// The HUD, the win and loss panels with the energy offers of a loss, analytics and the in-level offer.
void buildLevelResults(engine::World& world, Level& level)
{
    GameManager& manager = *level.board->gameManager;
    const LevelFlowLinks flowLinks = level.flowLinks();
    ResultPanels panels = buildResultPanels(world, level.canvas(), manager, flowLinks);
    EnergySystem& energy = buildEnergySystem(world, level.canvas(), panels.loss.gems.get(), panels.loss.hearts.get());
    engine::set(energy, &EnergySystem::howmuch, panels.loss.gemsCount);
    engine::set(manager, &GameManager::energySystem, energy);
    engine::set(*level.flow, &LevelSystemGamePlay::energySystem, energy);
    engine::set(*level.sceneSystem, &gameSceneSystem::energySystem, energy);
    engine::set(*level.ads, &AdsSystem::plusOneButton, level.superPowers->PlusOnAD_Button);
    linkAnalytics(buildAnalytics(world), &manager, level.flow, level.sceneSystem, level.ads);
    level.offer = &buildLevelMeta(world, level.canvas(), level.timer(), *level.superPowers, *level.ads);
    raiseLevelPopUps(panels, flowLinks);
    auto& arenaBack = world.createObject("ArenaBack");
    arenaBack.setActive(false);
    engine::set(*level.shop, &BuyGamePlaySystem::ArenaBack, arenaBack);
}

// The ribbon of a player past level 100, between the level label and the mode: shown by GamePlayLevels.
void buildPanelAfterLevel100(engine::World& world, engine::GameObject& canvas, GamePlayLevels& levels)
{
    auto& ribbon = uiObject(world, "PanelForLevelsafter100lvl", canvas, { 0.5f, 1 }, { 0, -327 }, { 460, 54 });
    image(ribbon, palette::kPanel).raycastTarget = false;
    sizedText(world, "Label", ribbon, "Beyond level 100", 32, { 0, 0 }, { 440, 50 });
    ribbon.setActive(false);
    engine::set(levels, &GamePlayLevels::PanelForLevelsafter100lvl, ribbon);
}

// The mode the level is played in, from level 30 on: a pill in the mode's colour under the level label, where
// the "HARD LEVEL" badge leaves room; one per mode, hidden until ModeSystemInside shows the stored one.
void buildModeIndicator(engine::World& world, engine::GameObject& canvas)
{
    auto& indicator = world.createObject("ModeSystemInside", canvas);
    indicator.addComponent<engine::UiRect>().fillParent();
    auto& modes = indicator.addComponent<ModeSystemInside>();
    const char* labels[] = { "NORMAL", "PRO", "EXPERT" };
    engine::Link<engine::GameObject> ModeSystemInside::*pills[] = { &ModeSystemInside::mode1, &ModeSystemInside::mode2, &ModeSystemInside::mode3 };
    for (std::size_t i = 0; i < 3; ++i) {
        auto& pill = uiObject(world, (std::string("Mode") + labels[i]).c_str(), indicator, { 0.5f, 1 }, { 0, -384 }, { 210, 50 });
        image(pill, palette::kModeColors[i]).raycastTarget = false;
        sizedText(world, "Label", pill, labels[i], 32, { 0, 0 }, { 200, 46 });
        pill.setActive(false);
        engine::set(modes, pills[i], pill);
    }
}

}

engine::Result<void> buildMainGamePlay(engine::World& world, const GameSceneOptions& options)
{
    SceneLinks links(world, kMainGamePlayScene);
    Level level;
    buildPlayerState(world, level);
    buildLevelBoard(world, level, options);
    buildLevelServices(world, level);
    wireFlow(level);
    wireShop(world, level);
    wireAds(level);
    buildLevelResults(world, level);
    buildModeIndicator(world, level.canvas());
    buildPanelAfterLevel100(world, level.canvas(), *level.levels);
    // Last, so that it lies over everything else of the level.
    buildLeaveConfirmation(world, level.canvas(), *level.sceneSystem, *level.leave);
    if (options.developer)
        buildDebugPanel(world, level.canvas(), level.board->timer.get());
    const std::string tip = options.levels ? levelTip(*options.levels, currentLevel(world.store())) : std::string();
    buildGameplayControls(world, { &level.canvas(), level.board.get(), level.stats, level.leave, level.sceneSystem, level.superPowers,
                                     level.ads, level.boosterTutorial, level.offer, tip });
    bindBackKeyToPopUps(world);
    return finishScene(links);
}

}
