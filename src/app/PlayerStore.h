// PlayerStore: the player's save store for one run of the game: prefs.sqlite in --data-dir, else in
// $XDG_DATA_HOME/coilix (see engine/DataPaths.h).
//
// `--fresh` starts a new player without losing the old one: the file in use (with SQLite's -wal and -shm
// companions) is moved aside to prefs-before-fresh-N.sqlite, N one past the highest there, and the store
// starts empty, so the game writes its first-run values as on a new install. The newest three such files stay
// (engine/DatabaseFile.h); older ones go.
#pragma once

#include "engine/KeyValueStore.h"
#include "engine/Result.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

struct PlayerStoreOptions {
    std::optional<std::filesystem::path> dataDir;
    bool fresh { false };
};

struct PlayerStore {
    std::shared_ptr<engine::KeyValueStore> store;
    std::filesystem::path file;
    // Where --fresh moved the earlier saves, if there were any.
    std::optional<std::filesystem::path> movedAsideTo;
};

engine::Result<PlayerStore> openPlayerStore(const PlayerStoreOptions& options);

}
