// LevelPlay: plays levels of the real gameplay scene headless with the certificate bot, for QA, CI and the
// command line.
//
// Each level gets a fresh World with an in-memory store holding "MyLevel", so a run never touches the
// player's saves. The bot follows the level file's certificate; a file without one is probed and solved
// first. A level ends won, lost (the game's loss: row full or time out), stuck (the bot could not make a tap
// the certificate asks for), not loaded, or undecided after the frame limit.
#pragma once

#include "content/GameScenes.h"
#include "engine/Result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levels {

struct LevelFile;

struct PlayOptions {
    // Holds levels/NNN.json.
    std::filesystem::path dataDir { "data" };
    // The scenes' options when several plays share one level library (read once); else one over dataDir.
    std::optional<content::GameSceneOptions> scenes;
    std::uint64_t seed { 1 };
    // Ten minutes of game time at 60 frames a second.
    int maxFrames { 36000 };
};

// Breached: the spring-accounting check (play/SpringAccounting.h), which watches every frame, found a fault;
// the problem is its report.
enum class PlayOutcome { Won, Lost, Stuck, NotLoaded, Undecided, Breached };

struct PlayResult {
    int level { 0 };
    PlayOutcome outcome { PlayOutcome::Undecided };
    std::uint64_t frames { 0 };
    double gameSeconds { 0 };
    double wallSeconds { 0 };
    int taps { 0 };
    bool followedCertificate { false };
    std::string problem;
    // "level 7 won after 1234 frames (20.6 s game time, 12 taps, certificate)".
    std::string line() const;
};

struct WinningOrder {
    std::vector<int> taps;
    bool fromCertificate { false };
};
// The order of taps for a level: its certificate, or (without one) the solver's answer on the probed board.
// The reason when there is neither.
engine::Result<WinningOrder> tapsForLevel(const LevelFile& file);
PlayResult playLevel(int level, const PlayOptions& options);
// Plays the level's file by the given order of taps (0-based spawner indices) instead of its certificate.
PlayResult playLevelWith(int level, const std::vector<int>& taps, const PlayOptions& options);
// Plays the levels in turn, prints one line per level and a summary line naming them as `named` ("1-40,100");
// 0 when every level was won.
int playLevels(const std::vector<int>& levels, const std::string& named, const PlayOptions& options, std::FILE* out);

}
