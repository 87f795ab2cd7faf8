// EditorStart: the level editor's start from the command line (`--edit N` or `--edit FILE`): the level and
// files it opens (EditorFiles: the draft in DIR/drafts, where DIR is the player's data directory or
// --data-dir), and the game it runs in. That game is the shipped one on a store of its own in memory, so a
// play-test never touches a player's saves, and without ads, analytics files or the collector: a designer's
// play-tests are nobody's statistics.
#pragma once

#include "Game.h"

#include "engine/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// `edit`: a level number (all digits) or a level file. Headless runs wait for each verdict (SessionOptions).
engine::Result<editor::SessionOptions> openEditing(const std::string& edit, const std::filesystem::path& gameData,
    const std::optional<std::filesystem::path>& dataDir, bool headless);

// The game of an editing run, on `setup`'s data and seed.
void makeEditorGame(GameSetup& setup, editor::SessionOptions editing);

}
