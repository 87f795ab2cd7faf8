// GameOptions: what a start of the program makes of its command line, the same for the desktop's main and
// the web page's: where the saves are and the game's setup.
#pragma once

#include "CommandLine.h"
#include "Game.h"
#include "PlayScript.h"

#include "engine/KeyValueStore.h"
#include "engine/Result.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

std::optional<std::filesystem::path> dataDirOverride(const Options& options);

// The --script file, read and checked whole before the game starts, so that a mistake in it changes no saves:
// nothing without --script, else the script, or the exit status (2 unreadable, 3 not a play script) with what
// was wrong written to stderr.
struct ScriptOption {
    std::optional<PlayScript> script;
    int failed { 0 };
};
ScriptOption readScriptOption(const Options& options);

GameSetup gameSetup(const Options& options, std::shared_ptr<engine::KeyValueStore> store, std::filesystem::path gameData);

}
