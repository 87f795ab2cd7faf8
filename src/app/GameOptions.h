// GameOptions: what a start of the program makes of its command line, the same for the desktop's main and
// the web page's: where the saves are and the game's setup.
#pragma once

#include "CommandLine.h"
#include "Game.h"

#include "engine/KeyValueStore.h"
#include "engine/Result.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

std::optional<std::filesystem::path> dataDirOverride(const Options& options);

GameSetup gameSetup(const Options& options, std::shared_ptr<engine::KeyValueStore> store, std::filesystem::path gameData);

}
