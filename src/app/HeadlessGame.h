// HeadlessGame: runs the game without a window at fixed 1/60 s frames, as QA, the bots and the kill tests
// run it.
//
// What drives it, in order of precedence: a play script (--script, see PlayScript.h); the soak player (--soak
// N, see Soak.h); the built-in player (--autoplay: the level the game is on, --level N's level, or --levels
// A-B); otherwise nobody, and the game
// runs --frames frames, or until SIGINT or SIGTERM arrive, which quit it as closing the window does. Every
// way ends with the game's quit and the write-out of its saves; a picture is taken first with --screenshot.
// A plain run prints one line at the end, read back from the saves file: the frames run, the scene and the
// stored level.
#pragma once

#include "PlayScript.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace app {

class Game;

// Exit status of a play script whose line failed.
inline constexpr int kScriptFailed = 3;

struct HeadlessOptions {
    // Negative: until the script ends, the player is done, or the process is interrupted.
    int frames { -1 };
    bool autoplay { false };
    std::optional<int> level;
    std::optional<std::pair<int, int>> levels;
    // The soak run's number of levels, and the seed of its player's habits.
    std::optional<int> soak;
    std::uint64_t seed { 1 };
    // Read and checked before the game starts.
    std::optional<PlayScript> script;
    std::string screenshot;
    std::filesystem::path gameData;
};

int runHeadless(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err);

}
