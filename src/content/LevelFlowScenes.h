// LevelFlowScenes: the scenes of the level flow: "MainGamePlay" with the level choice, the board, the
// balances and the level-flow controls; a minimal "MainMenu" with a play control; and "LoadingScene", which
// continues to the next scene.
//
// "MainGamePlay" is built in this order because awakening follows creation: the gameplay saver first (it
// loads the balances the others read), the level choice (it places the layout before the level timer reads
// its time), then the board and everything else. Rewarded videos are granted at once while no ad service
// exists (a developer setting, logged at each grant).
#pragma once

#include "MainGamePlayScene.h"

#include <filesystem>

namespace engine {
class World;
}

namespace content {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kLoadingScene = "LoadingScene";
// Coins added when the player moves on from a won level, on top of the reward burst (a scene value).
inline constexpr float kBonusAfterWin = 10;

struct LevelFlowOptions {
    std::filesystem::path dataDir;
    // Developer setting until the ad service is wired in: rewarded videos pay at once.
    bool grantVideosAtOnce { true };
};

// The gameplay scene's content; call while a scene is being built.
void buildLevelFlowGameplay(engine::World& world, const LevelFlowOptions& options);
// Registers "MainGamePlay" built by buildLevelFlowGameplay.
void registerLevelFlowGameplayScene(engine::World& world, LevelFlowOptions options);
// Registers "MainMenu" (play control: SceneManage.StartMainGameplay) and "LoadingScene". The first loading of
// a run is the application's start: it goes to the menu (or, on the very first start, straight to play);
// later ones, reached from the play control, continue to "MainGamePlay".
void registerMenuAndLoadingScenes(engine::World& world);

}
