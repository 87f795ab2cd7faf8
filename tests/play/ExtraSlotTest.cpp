// The key booster's seventh slot on a level whose locks stand at the row's far end, in the shipped scene
// through taps: a trio that reaches into the seventh place merges (it stood beyond the locks, too far from
// its neighbours, and the full row lost the level).
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "levels/LevelFile.h"
#include "levels/PuzzleRules.h"
#include "levels/SceneProbe.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/World.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Taps the puzzle allows that bring two colours and then three of a third: the trio's last spring takes the
// row's fifth place, which is the seventh slot's with two locks.
bool findTwoThenThree(const levels::PuzzleRules& rules, const levels::PuzzleState& state, std::vector<int>& colours, std::vector<int>& order)
{
    if (order.size() == 5)
        return true;
    for (int tap : rules.allowedTaps(state)) {
        const int colour = rules.shownColour(state, tap);
        const bool fits = order.size() < 2 ? std::find(colours.begin(), colours.end(), colour) == colours.end()
                                            : (order.size() == 2 ? std::find(colours.begin(), colours.end(), colour) == colours.end() : colour == colours[2]);
        if (!fits)
            continue;
        const levels::TapResult result = rules.tap(state, tap);
        colours.push_back(colour);
        order.push_back(tap + 1);
        if (findTwoThenThree(rules, result.next, colours, order))
            return true;
        colours.pop_back();
        order.pop_back();
    }
    return false;
}

TEST(ExtraSlot, BesideLocksAtTheRowsEndATrioThatReachesItMerges)
{
    constexpr int kLevel = 80;
    const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", kLevel));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.file->layout.locks, (std::vector<int> { 5, 6 }));
    const auto probe = levels::probeLayout(read.file->layout);
    ASSERT_TRUE(probe.ok()) << probe.problem;
    const levels::PuzzleRules rules(levels::puzzleFromLayout(read.file->layout, probe));
    std::vector<int> colours, order;
    ASSERT_TRUE(findTwoThenThree(rules, rules.start(), colours, order));

    testsupport::ShippedGame game;
    game.prepareAtLevel(kLevel);
    game.open(content::kMainGamePlayScene);
    game.tap("SkillsBar/Key/KeyHave/Use");
    game.stepSeconds(1);
    play::PacedOrder paced(game.runner(), order, { 0.8 });
    ASSERT_EQ(paced.run(60 * 30), play::PaceStep::Finished) << paced.problem();
    GameManager* manager = game.placed<GameManager>("GameManager");
    game.runner().stepUntil([&] { return manager->Merged == 3 || manager->failedOnce; }, 60 * 5);
    EXPECT_EQ(manager->Merged, 3) << "the trio reaching the seventh place merged";
    EXPECT_FALSE(manager->failedOnce);
    // The seventh place stands where the first lock stood, the locks one place on.
    const Slot* seventh = game.placed<Slot>("MainPosition7");
    ASSERT_NE(seventh, nullptr);
    EXPECT_FLOAT_EQ(game.find("Pos7")->transform().position().x, content::rowMarkerPoint(5).x);
    EXPECT_FLOAT_EQ(game.find("Lock5")->transform().position().x, content::rowMarkerPoint(6).x);
    EXPECT_FLOAT_EQ(game.find("Lock6")->transform().position().x, content::rowMarkerPoint(7).x);
}

}
