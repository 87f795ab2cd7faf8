// Every board shape the generator builds on does what it is meant to on the real board: the springs over
// others cover exactly the ones under them (two layers in a tower), only a tight fan's neighbours share a
// spot, and every spring fits the play area and can be tapped by a finger once nothing lies over it.
#include "levels/BoardShapes.h"
#include "levels/SceneProbe.h"

#include <gtest/gtest.h>

namespace {

using levels::bit;
using levels::GroupCover;
using levels::GroupRecipe;
using levels::GroupShape;

// What the probe must report for one recipe. Entry n of either vector belongs to spring n in the
// order placeBoard() returns them, and its bits name the springs over it or blocking its spot.
// coveredBy must be written out in full, since its length also sets how many springs are expected.
struct ShapeCase {
    const char* name;
    levels::BoardRecipe recipe;
    std::vector<std::uint32_t> coveredBy;
    std::vector<std::uint32_t> spotBlockedBy; // empty: nobody's spot holds anybody
};

// Turns a recipe into a layout the probe accepts. Level, timer and colours are the same for every
// case, so the cases differ in placement alone.
content::LevelLayout onBoard(const levels::BoardRecipe& recipe)
{
    content::LevelLayout layout;
    layout.level = 20;
    layout.timerTableSeconds = 60;
    // Spawners are appended in placement order, which keeps bit(n) in the expectations pointing at
    // spring n.
    for (const auto& placed : levels::placeBoard(recipe)) {
        content::SpawnerLayout spawner = placed.spawner;
        spawner.colors = { ColorOption::Red, ColorOption::Red, ColorOption::Red };
        layout.spawners.push_back(spawner);
    }
    return layout;
}

// A plain row to fill the other half of a board. It stands above kShapes because objects in one
// file are initialised in order of definition, and the table copies it.
const GroupRecipe kRow3 { GroupShape::Row3, GroupCover::None, 0 };

// Springs of the first group are numbered first, then those of the second, and covers after both.
// In TowerRightBehindARow the front row is 0 to 2 and the back row 3 to 5; bridge 6 lies over 4
// and 5, and top spring 7 lies over the bridge alone.
const ShapeCase kShapes[] = {
    { "BridgeOverTheLeftTwo", { { GroupShape::Row3, GroupCover::BridgeLeft, 0 }, {} }, { bit(3), bit(3), 0, 0 }, {} },
    { "BridgeOverTheRightTwoAtTheBack", { {}, { GroupShape::Row3, GroupCover::BridgeRight, 0 } }, { 0, bit(3), bit(3), 0 }, {} },
    { "BridgeOverAPair", { { GroupShape::Row2, GroupCover::BridgeRight, 0 }, kRow3 }, { bit(5), bit(5), 0, 0, 0, 0 }, {} },
    { "LongBridgeOverThree", { { GroupShape::Row3, GroupCover::LongBridge, 0 }, {} }, { bit(3), bit(3), bit(3), 0 }, {} },
    { "LongBridgeOverThreeAtTheBack", { kRow3, { GroupShape::Row3, GroupCover::LongBridge, 0 } }, { 0, 0, 0, bit(6), bit(6), bit(6), 0 }, {} },
    { "TowerLeft", { {}, { GroupShape::Row3, GroupCover::TowerLeft, 0 } }, { bit(3), bit(3), 0, bit(4), 0 }, {} },
    { "TowerRightBehindARow", { kRow3, { GroupShape::Row3, GroupCover::TowerRight, 0 } }, { 0, 0, 0, 0, bit(6), bit(6), bit(7), 0 }, {} },
    { "TightFanNeighboursShareSpots", { {}, { GroupShape::TightFan, GroupCover::None, 0 } }, { 0, 0, 0, 0 },
        { bit(1), bit(0) | bit(2), bit(1) | bit(3), bit(2) } },
    { "TightFanInFront", { { GroupShape::TightFan, GroupCover::None, 0 }, kRow3 }, std::vector<std::uint32_t>(7, 0),
        { bit(1), bit(0) | bit(2), bit(1) | bit(3), bit(2), 0, 0, 0 } },
    { "OpenFans", { { GroupShape::Fan4, GroupCover::None, 0 }, { GroupShape::Fan3, GroupCover::None, 0 } }, std::vector<std::uint32_t>(7, 0), {} },
    { "LeaningRows", { { GroupShape::Row4, GroupCover::None, 22 }, { GroupShape::Row3, GroupCover::None, -22 } }, std::vector<std::uint32_t>(7, 0), {} },
    { "ThreeStaggeredRows", { {}, {}, true }, std::vector<std::uint32_t>(11, 0), {} },
    { "OneDeepSpawnerAndAPair", { { GroupShape::Single, GroupCover::None, 0 }, { GroupShape::Row2, GroupCover::None, 0 } }, { 0, 0, 0 }, {} },
};

class BoardShape : public testing::TestWithParam<ShapeCase> { };

TEST_P(BoardShape, CoversWhatItIsMeantToAndCanBePlayed)
{
    const ShapeCase& c = GetParam();
    const auto probe = levels::probeLayout(onBoard(c.recipe));
    ASSERT_TRUE(probe.ok()) << probe.problem;
    EXPECT_EQ(probe.coveredBy, c.coveredBy);
    // An empty expectation is widened to one zero per spring, six for BridgeOverAPair, because the
    // probe's vector has an entry for each spring even when nothing is blocked.
    EXPECT_EQ(probe.spotBlockedBy, c.spotBlockedBy.empty() ? std::vector<std::uint32_t>(c.coveredBy.size(), 0) : c.spotBlockedBy);
    EXPECT_TRUE(probe.boardProblems.empty()) << probe.boardProblems.front();
}

// The case names go in unchanged, so a new one may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, BoardShape, testing::ValuesIn(kShapes), [](const auto& param) { return std::string(param.param.name); });

// Checks the recipe rules without building a board. Whole vectors are compared, so an extra
// element fails as a missing one does.
TEST(BoardShapes, ElementsFollowTheShape)
{
    using levels::BoardElement;
    // The plain row in front adds no element of its own, so the tower is the single one expected.
    const levels::BoardRecipe tower { kRow3, { GroupShape::Row3, GroupCover::TowerLeft, 0 } };
    EXPECT_EQ(levels::elementsOf(tower), std::vector<BoardElement> { BoardElement::Tower });
    const levels::BoardRecipe few { { GroupShape::Row2, GroupCover::None, 0 }, {} };
    EXPECT_EQ(levels::elementsOf(few), std::vector<BoardElement> { BoardElement::FewerSpawners });
    // Both groups are empty here; the third member alone brings in the extra spawners.
    EXPECT_EQ(levels::elementsOf({ {}, {}, true }), std::vector<BoardElement> { BoardElement::MoreSpawners });
    // The last argument says whether the group is in the back half. The same tower on a row of
    // three is used at the back in kShapes.
    EXPECT_FALSE(levels::coverFits(GroupShape::Row3, GroupCover::TowerLeft, false)) << "a tower needs the back half";
    // Being at the back does not help here: a row of four does not take the left bridge.
    EXPECT_FALSE(levels::coverFits(GroupShape::Row4, GroupCover::BridgeLeft, true));
}

}
