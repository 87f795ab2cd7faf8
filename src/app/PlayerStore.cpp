/*
 * Finds the prefs file, moves it aside if a fresh start was asked for, and opens a store on that
 * path. The move has to come before the store is made, since a store opened first would be working
 * on the old saves.
 */
#include "PlayerStore.h"

#include "engine/DataPaths.h"
#include "engine/DatabaseFile.h"

#include <string>
#include <system_error>

namespace app {

namespace {

// Moves the file and its write-ahead log aside; the log holds writes the main file may not have yet. The
// newest few earlier saves stay.
engine::Result<std::filesystem::path> moveAside(const std::filesystem::path& file)
{
    const engine::SetAsideSeries series { file.parent_path(), "prefs-before-fresh-", ".sqlite" };
    const std::filesystem::path target = engine::nextSetAsideName(series);
    if (const std::error_code error = engine::moveDatabase(file, target))
        return engine::Error { "--fresh could not move " + file.string() + " aside: " + error.message() };
    // Older saves are thinned out only after the move has succeeded, so a failed move costs none
    // of them.
    engine::keepNewestSetAside(series);
    return target;
}

}

engine::Result<PlayerStore> openPlayerStore(const PlayerStoreOptions& options)
{
    auto paths = engine::DataPaths::resolve(options.dataDir);
    if (!paths)
        return engine::Error { "no directory for the saves could be used: " + paths.error() };
    PlayerStore result;
    result.file = paths->prefsFile();
    std::error_code error;
    // With no file there is nothing to move, and movedAsideTo stays empty. A failed move ends the
    // opening, so the old saves are not opened as if they were fresh.
    if (options.fresh && std::filesystem::exists(result.file, error)) {
        auto moved = moveAside(result.file);
        if (!moved)
            return engine::Error { moved.error() };
        result.movedAsideTo = *moved;
    }
    result.store = std::make_shared<engine::KeyValueStore>(result.file);
    return result;
}

}
