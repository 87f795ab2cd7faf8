// LevelAutoplay: the built-in player: plays the level in play to its end, through the real pointer path.
//
// It follows the level's winning order (the file's certificate, or the solver's answer for a file without
// one) with the certificate bot, which taps each spring where the pick finds it once the board is at rest;
// when there is no order, or the bot cannot make the tap the order asks for, the greedy player takes over. The
// play ends at the level's outcome (the arbiter's win, or its first loss) or after a frame limit.
#pragma once

#include "engine/Result.h"

#include <cstdio>
#include <filesystem>

namespace engine {
class HeadlessRunner;
}

namespace app {

enum class LevelOutcome { Won, Lost, Undecided };

const char* outcomeName(LevelOutcome outcome);

struct LevelAutoplayOptions {
    // Holds levels/NNN.json, where the winning orders are.
    std::filesystem::path gameData;
    // Three minutes of game time at 60 frames a second.
    int maxFrames { 60 * 60 * 3 };
    // Notes (no winning order, the greedy player takes over) go here; nothing when null.
    std::FILE* notes { nullptr };
};

struct LevelPlayed {
    LevelOutcome outcome { LevelOutcome::Undecided };
    int level { 0 };
    int frames { 0 };
};

// An error when no level is in play (not in "MainGamePlay", or its layout was not placed).
engine::Result<LevelPlayed> autoplayLevel(engine::HeadlessRunner& runner, const LevelAutoplayOptions& options);

}
