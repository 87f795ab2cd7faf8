// BoardShapes: the boards the generator builds levels on, as groups of spawners in the two halves of the play
// field, and the kinds of board a player meets one after another (the board elements).
//
// A half holds one group: a row of two to four short springs pointing away from the player (upright or
// leaning), a fan of springs spread from one foot (open, or so tight that neighbours share a spot), or a
// single spring; a row may carry a bridge over two of its springs, a long bridge over all three, or a tower
// (a bridge with a third spring across its top, in the back half only). A board of three staggered rows fills
// the whole field instead. The coordinates are fitted so that each spring covers what it is meant to and no
// spring lies on another's spot unless the group is made for that (a tight fan). These are intentions only:
// the verifier reads the real relations from the board, and the tests hold every shape to its intention.
#pragma once

#include "content/LevelLayout.h"

#include <string>
#include <vector>

namespace levels {

// In the order a player meets them along the levels (see DifficultyCurve).
enum class BoardElement {
    Bridge, // a spring across others: they wait under it
    Depths, // spawners holding very different numbers of springs
    Lean, // springs standing at a slant
    MoreSpawners, // three rows, up to eleven spawners
    FewerSpawners, // two or three deep spawners
    Fan, // springs spread from one foot
    LongBridge, // a bridge over three springs
    Lock, // holder places taken out of the row
    TouchingFeet, // a fan so tight that neighbours share a spot
    Tower, // a spring over a bridge over springs: two layers of cover
    TightTimer, // a countdown with little to spare
};
inline constexpr int kBoardElementCount = 11;
// "bridge", "depths", ... as a level file's tools fields and the curve's table name them.
const char* elementName(BoardElement element);

enum class GroupShape { None, Single, Row2, Row3, Row4, Fan3, Fan4, TightFan };
enum class GroupCover { None, BridgeLeft, BridgeRight, LongBridge, TowerLeft, TowerRight };

struct GroupRecipe {
    GroupShape shape { GroupShape::None };
    GroupCover cover { GroupCover::None };
    // Degrees the row's springs lean by (rows without cover only); 0 stands upright.
    float lean { 0 };
};

struct BoardRecipe {
    GroupRecipe front;
    GroupRecipe back;
    // Three staggered rows (four, three, four springs) over the whole field, in place of the two groups.
    bool threeRows { false };
};

enum class SpringRole { Short, Bridge, LongBridge, TopBridge };

struct PlacedSpawner {
    // Without colours: the generator gives them.
    content::SpawnerLayout spawner;
    SpringRole role { SpringRole::Short };
};

// The spawners of a board: short springs first, front half before back, then the springs over them.
std::vector<PlacedSpawner> placeBoard(const BoardRecipe& recipe);
// What a group can carry: a bridge needs a row of two (over both) or three; a tower the back half.
bool coverFits(GroupShape shape, GroupCover cover, bool backHalf);
// The elements a board shows (not Depths, Lock or TightTimer, which are not in its shape).
std::vector<BoardElement> elementsOf(const BoardRecipe& recipe);
// "row3 + bridge | fan4", for the generator's notes.
std::string describeRecipe(const BoardRecipe& recipe);

}
