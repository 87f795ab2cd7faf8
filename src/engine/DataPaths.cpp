/*
 * Picks the data and state directories from an override, the environment or the user's home, then
 * creates them. Each lookup gives an empty result when its source is unusable, which sends the
 * caller on to the next one; only when none is left does an error come back. Variables are read
 * through the function passed in, but the last fallback for the home directory asks the system's
 * user database directly.
 */
#include "DataPaths.h"

#include "TextFormat.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view AppDirName = "coilix";

std::optional<std::filesystem::path> absoluteFromEnvironment(const DataPaths::Environment& environment, std::string_view name)
{
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> homeDir(const DataPaths::Environment& environment)
{
    if (auto home = absoluteFromEnvironment(environment, "HOME"))
        return home;
    // getpwuid may return null, and its record can be overwritten by a later call, so the path is
    // copied out at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return std::filesystem::path(entry->pw_dir);
    return std::nullopt;
}

// With XDG_DATA_HOME=/srv/d the result is /srv/d/coilix; with it unset or relative and
// HOME=/home/u it is /home/u/.local/share/coilix.
Result<std::filesystem::path> xdgDir(const DataPaths::Environment& environment, std::string_view variable,
    const std::filesystem::path& fallbackUnderHome)
{
    if (auto base = absoluteFromEnvironment(environment, variable))
        return *base / AppDirName;
    if (auto home = homeDir(environment))
        return *home / fallbackUnderHome / AppDirName;
    return Error { format("Cannot find a place for game files: neither {0} nor HOME is set to an absolute path", variable) };
}

Result<void> ensureDirectory(const std::filesystem::path& dir, std::string_view purpose)
{
    std::error_code error;
    // Errors from these two probes are not reported, as create_directories below sets the code
    // afresh.
    if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error))
        return Error { format("Cannot use {0} as the {1} directory: it exists and is not a directory", dir.string(), purpose) };
    std::filesystem::create_directories(dir, error);
    if (error)
        return Error { format("Cannot use {0} as the {1} directory: {2}", dir.string(), purpose, error.message()) };
    return {};
}

}

DataPaths::DataPaths(std::filesystem::path dataDir, std::filesystem::path stateDir)
    : m_dataDir(std::move(dataDir))
    , m_stateDir(std::move(stateDir))
{
}

std::optional<std::string> DataPaths::processEnvironment(std::string_view name)
{
    // The name is copied because a string_view need not end in a null, which getenv requires.
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

namespace {

Result<std::filesystem::path> dataDirFor(const std::optional<std::filesystem::path>& dataDirOverride, const DataPaths::Environment& environment)
{
    if (!dataDirOverride)
        return xdgDir(environment, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    // An empty override is an error, not a fall back to the default place, so saves never land
    // somewhere the caller did not ask for.
    if (dataDirOverride->empty())
        return Error { "The data directory given is empty" };
    std::error_code error;
    // lexically_normal folds dots by text alone, without following symbolic links: /a/b/../c
    // becomes /a/c.
    std::filesystem::path absolute = std::filesystem::absolute(*dataDirOverride, error).lexically_normal();
    if (error)
        return Error { format("Cannot use {0} as the data directory: {1}", dataDirOverride->string(), error.message()) };
    return absolute;
}

}

Result<DataPaths> DataPaths::resolve(const std::optional<std::filesystem::path>& dataDirOverride, const Environment& environment)
{
    Result<std::filesystem::path> dataDir = dataDirFor(dataDirOverride, environment);
    if (!dataDir)
        return Error { dataDir.error() };
    // The override moves only the data directory, so this lookup can still fail when one is given.
    Result<std::filesystem::path> stateDir = xdgDir(environment, "XDG_STATE_HOME", std::filesystem::path(".local") / "state");
    if (!stateDir)
        return Error { stateDir.error() };
    // Both paths are settled before either is created, so failing to find the second leaves no new
    // directory behind.
    if (auto made = ensureDirectory(*dataDir, "data"); !made)
        return Error { made.error() };
    if (auto made = ensureDirectory(*stateDir, "state"); !made)
        return Error { made.error() };
    return DataPaths(std::move(dataDir).value(), std::move(stateDir).value());
}

}
