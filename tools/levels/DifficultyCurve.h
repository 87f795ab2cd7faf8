// DifficultyCurve: what the generator aims for at each level number — colours, springs, locks, the board
// elements the level may be built of and the one it introduces (with its tip), how much the colours are mixed,
// the first-try win rate the population of simulated players should reach, the label and the countdown.
//
// The designed curve: nearly every player wins the first levels at the first try; the rate declines slowly
// along the levels; every fifth level from 10 is a hard level clearly below its neighbours, and the two levels
// after each hard one are a breather above them. A new board element comes in on a level of its own (never a
// hard one, nor a level with a tutorial of the game's own) with a short tip, and is mixed into the levels
// after it. The countdown allows 3 s per spring plus 30 s, rounded to 5 s, except on a level with a tight
// timer.
#pragma once

#include "BoardShapes.h"

#include <optional>
#include <string>
#include <vector>

namespace levels {

struct LevelPlan {
    int level { 1 };
    bool hard { false };
    std::string label;
    int colours { 2 };
    int springs { 9 };
    int locks { 0 };
    // Chance that a spring opens a new colour in the row rather than joining one already there.
    double mixing { 0.1 };
    // The elements met by this level, which its board may show.
    std::vector<BoardElement> known;
    std::optional<BoardElement> introduces;
    std::string tip;
    bool tightTimer { false };
    // The share of players who should win this level at their first try.
    double targetFirstTry { 0.95 };
    // The old score's target (0-100), kept as a tie-breaker between candidates the population rates alike.
    int targetDifficulty { 5 };
    float tableSeconds { 60 };
    // Levels 1 to 5 take their countdown from the scene: 0, none.
    bool sceneCountdown { false };

    bool knows(BoardElement element) const;
};

struct ElementIntroduction {
    BoardElement element;
    int level;
    // Empty when a tutorial of the game's own explains it on that level.
    const char* tip;
};
// Every board element with the level that brings it in, in level order.
const std::vector<ElementIntroduction>& elementIntroductions();

bool isHardLevel(int level);
// The designed first-try win rate of a level.
double targetFirstTry(int level);
LevelPlan planFor(int level);

}
