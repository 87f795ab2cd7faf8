// LevelsRun: plays a range of levels in a row without a window, as a player would, from a fresh store.
//
// The run starts the game at "LoadingScene" (the very first start goes straight into level play), lets the
// greedy bot play each level, takes the next level from the win panel once the reward coins have landed,
// retries a lost level from the loss panel, and taps the menu's play control whenever the flow returns to
// "MainMenu". After each level it prints the outcome, the coins and the hearts; at the end, the stored
// "MyLevel" and the coins against what the rewards add up to. The store is in memory, so a run never
// touches the player's saves.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct LevelsRunOptions {
    int first { 1 };
    int last { 1 };
    std::uint64_t seed { 1 };
    std::string dataDir;
    // Per attempt at a level; an attempt that runs out is counted as lost.
    int maxFramesPerAttempt { 60 * 60 * 3 };
    int maxAttemptsPerLevel { 5 };
};

// 0 when every level was won and the totals are as expected, 1 otherwise.
int runLevelsHeadless(const LevelsRunOptions& options);

}
