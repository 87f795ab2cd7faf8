// LevelRange: the built-in player plays levels A to B in a row in the running game, on its store, as a
// player would: from the menu it taps the play control, it plays each level with LevelAutoplay, takes the
// next level from the win panel once the reward coins have landed, and retries a lost level from the loss
// panel (which costs a heart, as it does a player).
//
// It prints one line per outcome, and at the end, after the game has quit and written its saves, a summary
// read back from the saves file: "MyLevel stored 13 (expected 13); coins stored 870 (the rewards add up to
// 870)". The coins expected are those held when the range began plus each won level's reward in the stored
// mode and the bonus for moving on.
#pragma once

#include "LevelAutoplay.h"

#include <cstdio>
#include <optional>

namespace engine {
class HeadlessRunner;
}

namespace app {

class Game;

struct LevelRangeOptions {
    // Without a first level the range is the level the game is on; without a last, the first.
    std::optional<int> first;
    std::optional<int> last;
    LevelAutoplayOptions autoplay;
    int maxAttemptsPerLevel { 5 };
};

// Plays the range in the running game and leaves it where the last "next level" took it, printing a line per
// outcome; true when every level was won.
bool playLevels(engine::HeadlessRunner& runner, const LevelRangeOptions& options, std::FILE* out);
// Plays the range, quits the game and prints the summary. 0 when every level was won and the saves hold
// what was expected, 1 otherwise.
int playLevelRange(Game& game, engine::HeadlessRunner& runner, const LevelRangeOptions& options, std::FILE* out);

}
