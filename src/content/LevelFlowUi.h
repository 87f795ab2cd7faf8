// LevelFlowUi: the gameplay scene's controls for the level flow: the HUD (level label, coin counter, booster
// bar with counts, lock overlays and buy buttons), the win panel, the loss panels and the not-enough-coins
// panel, each built under a canvas and wired to the components it drives.
//
// Builders run while a scene is built (before awakening), as a scene editor's content would exist. Rewarded
// videos go through `AdsSystem` (the control sets the reward identifier, then starts the watch).
#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <glm/vec2.hpp>

class AdsSystem;
class BuyGamePlaySystem;
class EnergySystem;
class GameManager;
class HeartSystem;
class LevelSystemGamePlay;
class MoneySpawner;
class MoneySystem;
class StatsSystem;
class SuperPowers;
class TimerSystem;
class gameSceneSystem;

namespace engine {
class UiButton;
class UiText;
class World;
}

namespace content {

// The components the controls call; all set before building.
struct LevelFlowLinks {
    engine::Ref<LevelSystemGamePlay> levelSystem;
    engine::Ref<::gameSceneSystem> sceneSystem;
    engine::Ref<SuperPowers> superPowers;
    engine::Ref<BuyGamePlaySystem> shop;
    engine::Ref<AdsSystem> ads;
    engine::Ref<MoneySystem> money;
    engine::Ref<StatsSystem> stats;
    engine::Ref<EnergySystem> energy;
    // The leave control's confirmation (HeartSystem.SurenderObj); without it the leave control leaves at once.
    engine::Ref<HeartSystem> hearts;
    // The level's clock, which tells the loss panel whether time ran out.
    engine::Ref<TimerSystem> timer;
    // The row's seventh place ("Pos7"), where the extra slot's video control stands until it is used.
    engine::Ref<engine::GameObject> seventhPlace;
};

struct WinPanel {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::UiButton> nextLevel;
    engine::Ref<engine::UiButton> doubleReward;
    engine::Ref<MoneySpawner> coins;
};

struct LossPanels {
    engine::Ref<engine::GameObject> failed;
    engine::Ref<engine::GameObject> firstTime;
    engine::Ref<engine::GameObject> secondTime;
    engine::Ref<engine::GameObject> mainFail;
    engine::Ref<engine::GameObject> gems;
    engine::Ref<engine::GameObject> hearts;
    // The energy the loss would cost, on the gems offer.
    engine::Ref<engine::UiText> gemsCount;
    engine::Ref<engine::UiButton> continueForCoins;
    engine::Ref<engine::UiButton> continueForVideo;
    engine::Ref<engine::UiButton> tryAgain;
    engine::Ref<engine::UiButton> leave;
};

// Level label, coin counter (with the collector the reward coins fly to) and the booster bar; sets the
// display fields of SuperPowers, BuyGamePlaySystem, LevelSystemGamePlay and MoneySystem.
void buildGameplayHud(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links);
// The win panel with the reward burst; sets `LevelSystemGamePlay`'s win fields.
WinPanel buildWinPanel(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links);
// The loss panel and its variants; sets the loss screen of the shop and the offer variants of the energy.
// The loss costs a heart once per level (a minusHeart on the panel, spending when the panel first shows); its
// retry (StatsSystem.Replay) then spends nothing more, and leaves for the out-of-hearts panel when the heart
// spent was the last.
LossPanels buildLossPanels(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links);
// The not-enough-coins panel with its close control; sets the shop's `MoneyPanel`.
engine::GameObject& buildMoneyPanel(engine::World& world, engine::GameObject& canvas, const LevelFlowLinks& links);
// Points the arbiter at the panels above (win, loss and its variants, the coin counter).
void linkResultPanels(GameManager& manager, const WinPanel& win, const LossPanels& loss, engine::GameObject& coinCounter);

struct ResultPanels {
    WinPanel win;
    LossPanels loss;
    engine::Ref<engine::GameObject> moneyPanel;
};
// The gameplay scene's step after the board: the HUD, the win, loss and not-enough-coins panels, and the
// arbiter pointed at them. Links left empty leave their controls without a target (a board-only test).
ResultPanels buildResultPanels(engine::World& world, engine::GameObject& canvas, GameManager& manager, const LevelFlowLinks& links);
// The scene's last UI step: the pop-ups a result panel opens are drawn (and picked) over everything built
// before them: out of hearts over the loss panel, not enough coins over both.
void raiseLevelPopUps(const ResultPanels& panels, const LevelFlowLinks& links);

// Where a UI object's centre is on screen (for taps in headless runs).
bool screenPointOf(const engine::GameObject& object, glm::vec2& point);

}
