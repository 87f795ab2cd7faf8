// DifficultyCurve: what the generator aims for at each level number — colours, springs, cover, locks, how
// much the colours are mixed, the difficulty score it should land near, the label and the countdown.
//
// The first five levels have few colours and nothing lying over anything; bridges (cover) come in from level
// 6, locks from level 20; hard levels (10, 15, 20, ...) get an extra colour, more springs, more mixing and a
// higher target. The countdown allows 3 s per spring plus 30 s, rounded to 5 s ("expert" leaves 2 s a spring).
#pragma once

#include <string>

namespace levels {

struct LevelPlan {
    int level { 1 };
    bool hard { false };
    int colours { 2 };
    int springs { 9 };
    int shortSpawners { 3 };
    int bridges { 0 };
    int locks { 0 };
    // Chance that a spring opens a new colour in the row rather than joining one already there.
    double mixing { 0.1 };
    int targetDifficulty { 5 };
    std::string label;
    float tableSeconds { 60 };
    // Levels 1 to 5 take their countdown from the scene: 0, none.
    bool sceneCountdown { false };
};

bool isHardLevel(int level);
LevelPlan planFor(int level);

}
