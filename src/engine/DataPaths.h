// DataPaths: where the game keeps its saves (data dir) and its logs (state dir), per the XDG base directories.
//
// Data: --data-dir DIR if given, else $XDG_DATA_HOME/coilix, else ~/.local/share/coilix. State: $XDG_STATE_HOME/
// coilix, else ~/.local/state/coilix. Environment values that are not absolute paths are ignored, as the XDG
// rules ask. An override given relative to the working directory is made absolute once, so later changes of
// directory do not move the saves. Both directories are created when missing.
#pragma once

#include "Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataPaths {
public:
    // Reads one environment variable; empty when unset. Tests pass their own.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;
    static std::optional<std::string> processEnvironment(std::string_view name);

    // An error naming the directory and the reason when a directory cannot be made or the override names
    // something that is not a directory.
    static Result<DataPaths> resolve(const std::optional<std::filesystem::path>& dataDirOverride = std::nullopt,
        const Environment& environment = processEnvironment);

    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& stateDir() const { return m_stateDir; }
    std::filesystem::path prefsFile() const { return m_dataDir / "prefs.sqlite"; }

private:
    DataPaths(std::filesystem::path dataDir, std::filesystem::path stateDir);

    std::filesystem::path m_dataDir;
    std::filesystem::path m_stateDir;
};

}
