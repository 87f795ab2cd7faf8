/*
 * Finds the saves file, moves an earlier one out of the way when a fresh start is asked for, and
 * then opens the store on the path. A failed move ends in an error before the store is opened.
 */
#include "PlayerStore.h"

#include "engine/DataPaths.h"

#include <string>
#include <system_error>

namespace app {

namespace {

// Appends to the whole name and keeps the extension: prefs.sqlite becomes prefs.sqlite-wal.
std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix)
{
    return file.string() + suffix;
}

// Moves the file and its write-ahead log aside; the log holds writes the main file may not have yet.
engine::Result<std::filesystem::path> moveAside(const std::filesystem::path& file)
{
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = file.parent_path() / ("prefs-before-fresh-" + std::to_string(n) + ".sqlite");
        // A leftover log also makes a number taken, or it would end up beside a database it does
        // not belong to.
        if (!std::filesystem::exists(target) && !std::filesystem::exists(withSuffix(target, "-wal")))
            break;
    }
    for (const char* suffix : { "", "-wal", "-shm" }) {
        const std::filesystem::path from = withSuffix(file, suffix);
        std::error_code error;
        if (!std::filesystem::exists(from, error))
            continue;
        std::filesystem::rename(from, withSuffix(target, suffix), error);
        if (error)
            return engine::Error { "--fresh could not move " + from.string() + " aside: " + error.message() };
    }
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
    // With no earlier file there is nothing to move, and movedAsideTo stays empty.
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
