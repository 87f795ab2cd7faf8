/*
 * Turns the parsed command line into what a start needs: the data directory, a checked play script
 * and the game's setup. The setup resolves its log and queue paths through the same directory
 * override that callers can ask for on its own.
 */
#include "GameOptions.h"
#include "HeadlessGame.h"

#include "engine/DataPaths.h"

#include <cstdio>


namespace app {

std::optional<std::filesystem::path> dataDirOverride(const Options& options)
{
    if (options.dataDir.empty())
        return std::nullopt;
    return std::filesystem::path(options.dataDir);
}

ScriptOption readScriptOption(const Options& options)
{
    if (options.script.empty())
        return {};
    auto text = readPlayScript(options.script);
    if (!text) {
        std::fprintf(stderr, "coilix: %s\n", text.error().c_str());
        return { std::nullopt, 2 };
    }
    auto parsed = parsePlayScript(*text);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", parsed.error().c_str());
        return { std::nullopt, kScriptFailed };
    }
    return { std::move(*parsed), 0 };
}

GameSetup gameSetup(const Options& options, std::shared_ptr<engine::KeyValueStore> store, std::filesystem::path gameData)
{
    GameSetup setup;
    setup.store = std::move(store);
    setup.gameData = std::move(gameData);
    setup.seed = options.seed;
    setup.clockShift = engine::TimeSpan::fromSeconds(options.clockOffset.value_or(0));
    // A range wins over a single level: levels 4 to 9 given along with level 7 start the game at
    // 4.
    setup.startLevel = options.levels ? std::optional<int>(options.levels->first) : options.level;
    setup.demo = options.demo;
    setup.developer = options.developer;
    setup.remoteConfig = options.remoteConfig;
    // When no directory resolves, both paths keep their defaults and the setup is still returned.
    if (auto paths = engine::DataPaths::resolve(dataDirOverride(options))) {
        setup.analyticsLogDir = paths->stateDir() / "analytics";
        setup.collectorQueueFile = paths->dataDir() / "collector.sqlite";
    }
    // A name that adsModeOf does not recognise leaves the default mode in place.
    if (!options.ads.empty())
        if (auto mode = sdk::adsModeOf(options.ads))
            setup.adsMode = *mode;
    return setup;
}

}
