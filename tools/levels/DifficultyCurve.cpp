/*
 * Turns a level number into a LevelPlan by step tables for colours, bridges and locks and by
 * linear formulas for the rest, with hard levels adding to most of them. The result depends on the
 * level number alone, so equal levels get equal plans.
 */
#include "DifficultyCurve.h"

#include "BoardSpots.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

int coloursFor(int level)
{
    if (level <= 2)
        return 2;
    if (level <= 12)
        return 3;
    if (level <= 24)
        return 4;
    if (level <= 39)
        return 5;
    if (level <= 59)
        return 6;
    if (level <= 79)
        return 7;
    return 8;
}

int bridgesFor(int level, bool hard)
{
    if (level <= 5)
        return 0;
    if (level <= 15)
        return hard ? 2 : 1;
    if (level <= 30)
        return hard || level % 2 == 0 ? 2 : 1;
    return 2;
}

int locksFor(int level, bool hard)
{
    if (level < 20)
        return 0;
    if (hard)
        return level >= 70 ? 2 : 1;
    return level >= 45 && level % 3 == 0 ? 1 : 0;
}

int roundToMultiple(double value, int step)
{
    return static_cast<int>(std::lround(value / step)) * step;
}

}

bool isHardLevel(int level)
{
    return level >= 10 && level % 5 == 0;
}

LevelPlan planFor(int level)
{
    LevelPlan plan;
    plan.level = level;
    plan.hard = isHardLevel(level);
    plan.colours = std::min(8, coloursFor(level) + (plan.hard ? 1 : 0));
    // Level 10 is hard: 9 + 4.32 + 6 = 19.32, which rounds to 18, a multiple of three. The floor
    // of three springs per colour (4 colours, 12 springs) does not bind here.
    const double springs = 9.0 + 0.48 * (level - 1) + (plan.hard ? 6.0 : 0.0);
    plan.springs = std::max(3 * plan.colours, roundToMultiple(springs, 3));
    plan.shortSpawners = std::clamp(3 + (level - 1) / 4, 3, kShortRows * kShortColumns);
    plan.bridges = bridgesFor(level, plan.hard);
    plan.locks = locksFor(level, plan.hard);
    plan.mixing = std::clamp(0.1 + 0.006 * (level - 1) + (plan.hard ? 0.2 : 0.0), 0.0, 0.9);
    plan.targetDifficulty = static_cast<int>(std::lround(6 + 0.4 * level + (plan.hard ? 15 : 0)));
    if (level <= 5)
        plan.label = "intro";
    else if (plan.hard)
        plan.label = "hard";
    else if (level < 30)
        plan.label = "easy";
    else
        plan.label = "medium";
    // Uses the rounded spring count, so it must follow plan.springs: 18 springs give 84, rounded
    // to 85.
    plan.tableSeconds = static_cast<float>(std::max(30, roundToMultiple(30.0 + 3.0 * plan.springs, 5)));
    plan.sceneCountdown = level <= 5;
    return plan;
}

}
