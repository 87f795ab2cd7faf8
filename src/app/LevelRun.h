// LevelRun: plays one level of the gameplay scene without a window, for QA and the command line.
//
// The World gets an in-memory store with "MyLevel" set to the level, so a run never touches the player's
// saves. With autoplay the greedy bot taps every 10 frames. The run ends at the first outcome or after
// maxFrames and prints one line: "level N won after F frames", "level N lost after F frames" or
// "level N undecided after F frames".
#pragma once

#include <cstdint>
#include <string>

namespace app {

enum LevelRunExit : int {
    LevelWon = 0,
    LevelLost = 1,
    LevelNotLoaded = 2,
    LevelUndecided = 3,
};

int runLevelHeadless(int level, bool autoplay, std::uint64_t seed, const std::string& dataDir, int maxFrames);

}
