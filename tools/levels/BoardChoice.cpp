/*
 * Turns a level plan into a board recipe, a front and a back group, by going from fixed cases to
 * chance. A newly introduced element decides the board first, then the earliest levels get set
 * rows, then two special boards may come up, and otherwise each half is drawn from a weighted list
 * of the elements the plan knows. One random generator is passed by reference through all of it,
 * so adding, dropping or reordering a draw changes the results of those after it.
 */
#include "BoardChoice.h"

namespace levels {

namespace {

GroupCover sideOf(GroupCover left, GroupCover right, SplitMix& random)
{
    return random.below(2) == 0 ? left : right;
}

// The groups a half may hold once the level's elements are known, with how often each comes up.
std::vector<std::pair<GroupRecipe, double>> groupOptions(const LevelPlan& plan, bool back, SplitMix& random)
{
    // Drawn even when the plan does not know Lean. Both leaning options share this one angle.
    const float lean = random.below(2) == 0 ? 22.0f : -22.0f;
    // The plain row is always present, so the list is never empty. Weights are relative: if Bridge
    // is the only known element they sum to 6, and the plain row comes up 2 times in 6.
    std::vector<std::pair<GroupRecipe, double>> options { { { GroupShape::Row3, GroupCover::None, 0 }, 2.0 } };
    if (plan.knows(BoardElement::Bridge)) {
        options.push_back({ { GroupShape::Row3, sideOf(GroupCover::BridgeLeft, GroupCover::BridgeRight, random), 0 }, 3.0 });
        options.push_back({ { GroupShape::Row2, sideOf(GroupCover::BridgeLeft, GroupCover::BridgeRight, random), 0 }, 1.0 });
    }
    if (plan.knows(BoardElement::MoreSpawners))
        options.push_back({ { GroupShape::Row4, GroupCover::None, 0 }, 1.0 });
    if (plan.knows(BoardElement::Lean)) {
        options.push_back({ { GroupShape::Row3, GroupCover::None, lean }, 1.0 });
        options.push_back({ { GroupShape::Row4, GroupCover::None, lean }, 0.5 });
    }
    if (plan.knows(BoardElement::Fan))
        options.push_back({ { random.below(2) == 0 ? GroupShape::Fan3 : GroupShape::Fan4, GroupCover::None, 0 }, 1.5 });
    if (plan.knows(BoardElement::TouchingFeet))
        options.push_back({ { GroupShape::TightFan, GroupCover::None, 0 }, 1.0 });
    if (plan.knows(BoardElement::LongBridge))
        options.push_back({ { GroupShape::Row3, GroupCover::LongBridge, 0 }, 1.5 });
    // Towers are offered to the back half only, and the front list spends no draw on their side.
    if (plan.knows(BoardElement::Tower) && back)
        options.push_back({ { GroupShape::Row3, sideOf(GroupCover::TowerLeft, GroupCover::TowerRight, random), 0 }, 2.0 });
    return options;
}

// The board of a level that brings in a new element: that element, plainly, with little else around it.
BoardRecipe introducingRecipe(BoardElement element, SplitMix& random)
{
    const GroupRecipe row3 { GroupShape::Row3, GroupCover::None, 0 };
    // Takes its draw before the switch, whichever element follows, so Tower uses two draws.
    const GroupRecipe bridged { GroupShape::Row3, sideOf(GroupCover::BridgeLeft, GroupCover::BridgeRight, random), 0 };
    switch (element) {
    case BoardElement::Bridge:
        return { bridged, {} };
    case BoardElement::Depths:
        return { row3, { GroupShape::Single, GroupCover::None, 0 } };
    case BoardElement::Lean:
        return { { GroupShape::Row3, GroupCover::None, 22 }, { GroupShape::Row3, GroupCover::None, -22 } };
    case BoardElement::MoreSpawners:
        return { {}, {}, true };
    case BoardElement::FewerSpawners:
        return { { GroupShape::Row2, GroupCover::None, 0 }, {} };
    case BoardElement::Fan:
        return { row3, { GroupShape::Fan4, GroupCover::None, 0 } };
    case BoardElement::LongBridge:
        return { { GroupShape::Row3, GroupCover::LongBridge, 0 }, row3 };
    case BoardElement::TouchingFeet:
        return { row3, { GroupShape::TightFan, GroupCover::None, 0 } };
    case BoardElement::Tower:
        return { row3, { GroupShape::Row3, sideOf(GroupCover::TowerLeft, GroupCover::TowerRight, random), 0 } };
    // Neither element is a group shape, so the board is an ordinary one with a bridge.
    case BoardElement::Lock:
    case BoardElement::TightTimer:
        return { bridged, row3 };
    }
    // Reached only by a value without a case; leaving out a default label lets compilers warn
    // about a new enumerator.
    return { row3, row3 };
}

}

BoardRecipe chooseBoard(const LevelPlan& plan, SplitMix& random)
{
    // Comes before the level checks, so an introduced element wins even on the first levels.
    if (plan.introduces)
        return introducingRecipe(*plan.introduces, random);
    // The first levels: one row, then a second one.
    if (plan.level == 1)
        return { { GroupShape::Row3, GroupCover::None, 0 }, {} };
    if (plan.level <= 3)
        return { { GroupShape::Row3, GroupCover::None, 0 }, { GroupShape::Row2, GroupCover::None, 0 } };
    if (plan.knows(BoardElement::MoreSpawners) && random.chance(0.12))
        return { {}, {}, true };
    // Tried only if the board above was not chosen: with both elements known and at most 27
    // springs it comes up 0.88 * 0.15 = 13.2% of the time.
    if (plan.knows(BoardElement::FewerSpawners) && plan.springs <= 27 && random.chance(0.15)) {
        const GroupShape shape = random.below(2) == 0 ? GroupShape::Row2 : GroupShape::Row3;
        return { { shape, GroupCover::None, 0 }, {} };
    }
    BoardRecipe recipe;
    // Separate statements fix the order of the draws, front before back. Each list draws its own
    // lean, so the halves may lean different ways.
    recipe.front = random.pick(groupOptions(plan, false, random));
    recipe.back = random.pick(groupOptions(plan, true, random));
    return recipe;
}

}
