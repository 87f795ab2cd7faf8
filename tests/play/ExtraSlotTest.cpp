// The key booster's seventh slot on a level whose lock stands at the row's far end, in the shipped scene
// through taps: a trio that reaches into the seventh place merges (it stood beyond the lock, too far from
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

// Taps the puzzle allows that bring `singles` colours one each and then three of another: the trio's last
// spring takes the place after the row's open ones, which is the seventh slot's.
bool findSinglesThenThree(const levels::PuzzleRules& rules, const levels::PuzzleState& state, std::size_t singles, std::vector<int>& colours,
    std::vector<int>& order)
{
    if (order.size() == singles + 3)
        return true;
    for (int tap : rules.allowedTaps(state)) {
        const int colour = rules.shownColour(state, tap);
        const bool fresh = std::find(colours.begin(), colours.end(), colour) == colours.end();
        const bool fits = order.size() <= singles ? fresh : colour == colours[singles];
        if (!fits)
            continue;
        const levels::TapResult result = rules.tap(state, tap);
        colours.push_back(colour);
        order.push_back(tap + 1);
        if (findSinglesThenThree(rules, result.next, singles, colours, order))
            return true;
        colours.pop_back();
        order.pop_back();
    }
    return false;
}

// The first shipped level with its lock on the row's last place.
int firstLevelLockedAtTheEnd()
{
    for (int level = 1; level <= content::kOwnLayoutCount; ++level) {
        const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level));
        if (read.ok() && read.file->layout.locks == std::vector<int> { 6 })
            return level;
    }
    return 0;
}

TEST(ExtraSlot, BesideALockAtTheRowsEndATrioThatReachesItMerges)
{
    const int kLevel = firstLevelLockedAtTheEnd();
    ASSERT_NE(kLevel, 0) << "a shipped level locks the row's last place";
    const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", kLevel));
    ASSERT_TRUE(read.ok());
    const auto probe = levels::probeLayout(read.file->layout);
    ASSERT_TRUE(probe.ok()) << probe.problem;
    const levels::PuzzleRules rules(levels::puzzleFromLayout(read.file->layout, probe));
    // Five open places: three springs of three colours, then a trio whose last spring takes the sixth place.
    std::vector<int> colours, order;
    ASSERT_TRUE(findSinglesThenThree(rules, rules.start(), 3, colours, order)) << "level " << kLevel;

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
    // The seventh place stands where the lock stood, the lock one place on.
    const Slot* seventh = game.placed<Slot>("MainPosition7");
    ASSERT_NE(seventh, nullptr);
    EXPECT_FLOAT_EQ(game.find("Pos7")->transform().position().x, content::rowMarkerPoint(6).x);
    EXPECT_FLOAT_EQ(game.find("Lock6")->transform().position().x, content::rowMarkerPoint(7).x);
}

}
