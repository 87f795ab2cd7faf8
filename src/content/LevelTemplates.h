// LevelTemplates: the layouts of levels 1 to 100 as templates for the level choice (`GamePlayLevels`).
//
// Each existing data/levels/NNN.json that reads whole becomes a template that places that layout's spawners
// and locks on the board under one root; a missing or broken file leaves its entry empty with the reason
// (file and what is wrong) beside it, reported only if that layout is ever chosen.
#pragma once

#include "MainGamePlayScene.h"

#include <filesystem>
#include <memory>

class GamePlayLevels;

namespace content {

inline constexpr int kOwnLayoutCount = 100;

// `board` is filled by the caller before the chosen layout is placed (when the scene awakens).
void fillLevelTemplates(GamePlayLevels& levels, std::shared_ptr<Board> board, const std::filesystem::path& dataDir);

}
