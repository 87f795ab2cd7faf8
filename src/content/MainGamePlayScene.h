// MainGamePlayScene: the gameplay scene "MainGamePlay": the balances and the gameplay saver, the level choice,
// the board, the level's hearts, shop and boosters, the level-flow controls (HUD, win and loss panels) and,
// from level 30, the mode the level is played in ("ModeSystemInside"); a developer run adds the debug level
// panel (DebugPanel).
//
// Built in this order because awakening follows creation: the gameplay saver first (it loads the balances
// the others read), the level choice (it places the layout before the level timer reads its time), then the
// board and everything else. The scene's links are checked at the end (SceneLinks): a missing one stops the
// scene with an error naming the object and the field.
#pragma once

#include "GameBoard.h"
#include "GameScenes.h"

#include "engine/Result.h"

namespace engine {
class World;
}

namespace content {

// Coins added when the player moves on from a won level, on top of the reward burst (a scene value).
inline constexpr float kBonusAfterWin = 10;
// The booster packs of the level's bar, in coins (scene values; each pack holds BuyGamePlaySystem::kPackSize).
inline constexpr float kPunchPackPrice = 300;
inline constexpr float kKeyPackPrice = 250;
inline constexpr float kWatchPackPrice = 200;

// The scene's content; call while the scene is being built (the registered builder does).
engine::Result<void> buildMainGamePlay(engine::World& world, const GameSceneOptions& options);

}
