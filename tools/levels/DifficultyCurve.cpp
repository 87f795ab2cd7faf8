#include "DifficultyCurve.h"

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
    if (level <= 30)
        return 4;
    if (level <= 70)
        return 5;
    return 6;
}

// One lock at most: with hidden colours to come, a row of four places is too little for most players.
int locksFor(int level, bool hard)
{
    if (level < 20)
        return 0;
    if (hard)
        return 1;
    return level >= 45 && level % 3 == 0 ? 1 : 0;
}

int roundToMultiple(double value, int step)
{
    return static_cast<int>(std::lround(value / step)) * step;
}

// Springs grow by about one trio every six levels up to level 100, then slowly: the later levels grow harder
// by their boards and colours rather than by length (the countdown of a repeated layout is fixed).
double springsFor(int level)
{
    if (level <= 100)
        return 9.0 + 0.48 * (level - 1);
    return 56.5 + 0.05 * (level - 100);
}

// After the introductions, a level shows a tight timer now and then (never a hard one).
bool tightTimerFor(int level, bool hard, int introduced)
{
    if (level == introduced)
        return true;
    return level > introduced && !hard && level % 7 == 3;
}

}

bool LevelPlan::knows(BoardElement element) const
{
    return std::find(known.begin(), known.end(), element) != known.end();
}

const std::vector<ElementIntroduction>& elementIntroductions()
{
    // Never on levels 1 (its tutorial), 6, 11 or 16 (the booster tutorials), 10 (the hint book) or a hard one.
    static const std::vector<ElementIntroduction> introductions {
        { BoardElement::Bridge, 2, nullptr }, // level 2's tutorial: free the top one first
        { BoardElement::Depths, 4, "The number at a spring's foot shows how many more springs wait there." },
        { BoardElement::Lean, 7, "Springs can lean now. Any spring with nothing on top of it can go." },
        { BoardElement::MoreSpawners, 8, "More springs to choose from: pick the ones that finish a colour." },
        { BoardElement::FewerSpawners, 12, "Only a few deep spots: think about what comes out next." },
        { BoardElement::Fan, 13, "Springs fan out from one point. Any free one can go." },
        { BoardElement::LongBridge, 17, "A long spring lies over three: clear it to free all three." },
        { BoardElement::Lock, 22, "A padlock takes one place of the row: plan with five." },
        { BoardElement::TouchingFeet, 27, "These springs share their spots: one comes back only once its neighbour has left." },
        { BoardElement::Tower, 33, "A spring over a spring over a spring: work from the top down." },
        { BoardElement::TightTimer, 38, "Quick! The clock is short on this level." },
    };
    return introductions;
}

bool isHardLevel(int level)
{
    return level >= 10 && level % 5 == 0;
}

double targetFirstTry(int level)
{
    if (level <= 5)
        return 0.97;
    // A slow decline: from 0.94 at level 6 towards 0.55, halfway there by about level 90.
    const double base = 0.55 + 0.39 * std::exp(-(level - 6) / 130.0);
    if (isHardLevel(level))
        return base - 0.30;
    // The breather after each hard level.
    const int sinceHard = level >= 10 ? level % 5 : 5;
    if (sinceHard == 1)
        return std::min(0.97, base + 0.10);
    if (sinceHard == 2)
        return std::min(0.97, base + 0.05);
    return base;
}

LevelPlan planFor(int level)
{
    LevelPlan plan;
    plan.level = level;
    plan.hard = isHardLevel(level);
    plan.colours = std::min(8, coloursFor(level) + (plan.hard && level < 40 ? 1 : 0));
    plan.springs = std::max(3 * plan.colours, roundToMultiple(springsFor(level) + (plan.hard ? 6.0 : 0.0), 3));
    plan.mixing = std::clamp(0.1 + 0.006 * (std::min(level, 120) - 1) + (plan.hard ? 0.2 : 0.0), 0.0, 0.9);
    plan.targetDifficulty = static_cast<int>(std::lround(std::min(6 + 0.4 * std::min(level, 120), 60.0) + (plan.hard ? 15 : 0)));
    plan.targetFirstTry = targetFirstTry(level);
    int timerIntroduced = 0;
    for (const ElementIntroduction& intro : elementIntroductions()) {
        if (intro.element == BoardElement::TightTimer)
            timerIntroduced = intro.level;
        if (intro.level > level)
            continue;
        plan.known.push_back(intro.element);
        if (intro.level == level) {
            plan.introduces = intro.element;
            plan.tip = intro.tip ? intro.tip : "";
        }
    }
    plan.locks = plan.knows(BoardElement::Lock) ? locksFor(level, plan.hard) : 0;
    // The breather after a hard level: a colour less and the whole row.
    const bool breather = level > 10 && (level % 5 == 1 || level % 5 == 2);
    if (breather) {
        plan.colours = std::max(3, plan.colours - 1);
        plan.locks = 0;
    }
    // A plain level that takes a place of the row gives a colour back for it.
    if (!plan.hard && plan.locks > 0 && level > 30)
        plan.colours = std::max(3, plan.colours - 1);
    if (plan.introduces == BoardElement::Lock)
        plan.locks = 1;
    // A level that introduces something is not a hard one: it keeps the rest simple.
    if (plan.introduces) {
        plan.colours = std::min(plan.colours, coloursFor(level));
        plan.mixing = std::min(plan.mixing, 0.15);
    }
    if (level <= 5)
        plan.label = "intro";
    else if (plan.hard)
        plan.label = "hard";
    else if (level < 30)
        plan.label = "easy";
    else
        plan.label = "medium";
    plan.tightTimer = plan.knows(BoardElement::TightTimer) && tightTimerFor(level, plan.hard, timerIntroduced);
    const double perSpring = plan.tightTimer ? 1.6 : 3.0;
    const double spare = plan.tightTimer ? 15.0 : 30.0;
    plan.tableSeconds = static_cast<float>(std::max(30, roundToMultiple(spare + perSpring * plan.springs, 5)));
    plan.sceneCountdown = level <= 5;
    return plan;
}

}
