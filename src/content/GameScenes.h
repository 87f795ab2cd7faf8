// GameScenes: the game's three scenes, registered with one builder per name: "LoadingScene", "MainMenu" and
// "MainGamePlay". The window, headless runs, the bots, the level tools, the benchmarks and the scene tests
// all play these.
//
// The first loading of a run is the application's start: it goes to the menu (or, on the very first start,
// straight to play); later ones, reached from the play control, continue to "MainGamePlay".
#pragma once

#include "LevelTemplates.h"

#include <filesystem>
#include <memory>

namespace engine {
class KeyValueStore;
class World;
}

namespace content {

inline constexpr const char* kMainGamePlayScene = "MainGamePlay";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kLoadingScene = "LoadingScene";

struct GameSceneOptions {
    // Where the gameplay scene takes its layouts from; shared by every load of the scene.
    std::shared_ptr<const LevelLibrary> levels;
    // A developer run (--dev): both scenes carry the debug level panel (DebugPanel).
    bool developer { false };
};

// Options with a library over `dataDir` (which holds levels/NNN.json).
GameSceneOptions gameSceneOptions(const std::filesystem::path& dataDir);

void registerGameScenes(engine::World& world, GameSceneOptions options);

// Writes a store as that of a player who has reached `level` with the first-run balances and five hearts, the
// first-run set-up done (a fresh store's first saver would otherwise write level 1 over it), the daily
// reward's pop-up and the in-level offers up to `level` already shown. For the tools, bots and tests that play one level of the game.
void storePlayerAtLevel(engine::KeyValueStore& store, int level);

}
