// Shipped levels played by their certificates at a player's pace, in the shipped gameplay scene through
// the pick, with the spring-accounting check on every frame (ShippedGame fails the test at a breach).
#include "support/ShippedGame.h"

#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "levels/LevelFile.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> certificateOf(int level)
{
    const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level));
    EXPECT_TRUE(read.ok()) << "level " << level;
    std::vector<int> order;
    if (read.ok()) {
        for (int index : read.file->extras.certificate)
            order.push_back(index + 1);
    }
    return order;
}

// The springs standing in or flying to the row, as "Yellow, Yellow".
std::string rowContents(engine::World& world)
{
    std::string text;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        const Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (slot && slot->used && !slot->locked)
            text += (text.empty() ? "" : ", ") + slot->usedByColor;
    }
    return text;
}

struct Played {
    bool won { false };
    std::string problem;
    std::string row;
    int cleared { 0 };
    int inPlay { 0 };
};

Played playAtPace(testsupport::ShippedGame& game, int level, double every)
{
    game.prepareAtLevel(level);
    game.open(content::kMainGamePlayScene);
    play::PacedOrder order(game.runner(), certificateOf(level), { every });
    Played played;
    if (order.run(60 * 60 * 5) != play::PaceStep::Finished)
        played.problem = order.failed() ? order.problem() : "the order did not finish in five minutes";
    GameManager* manager = game.placed<GameManager>("GameManager");
    if (!manager)
        return played;
    // The last trio still has to land and merge.
    game.runner().stepUntil([&] { return manager->won() || manager->failedOnce; }, 60 * 10);
    played.won = manager->won();
    played.row = rowContents(game.world());
    played.cleared = manager->Merged;
    played.inPlay = manager->HowMuchToMerge;
    return played;
}

// Level 10 tapped in its certificate's order every 0.8 s once left a Yellow spring behind: taps came while
// a trio was still settling and merging, a fourth Yellow landed beside three, and two merge detectors took
// the same springs (one cleared a lone spring; ending in one frame, both counted the shared ones). Taps that
// found every slot claimed by a merge were lost ("No available slots found.").
TEST(LostSpring, LevelTenAtAPlayersPaceWinsWithAnEmptyRow)
{
    for (double every : { 0.8, 0.36, 0.7 }) {
        testsupport::ShippedGame game;
        const Played played = playAtPace(game, 10, every);
        EXPECT_EQ(played.problem, "") << every << " s a tap";
        EXPECT_TRUE(played.won) << every << " s a tap: " << played.cleared << " of " << played.inPlay << " cleared, row: " << played.row;
        EXPECT_EQ(played.row, "") << every << " s a tap";
        EXPECT_EQ(played.cleared, 18) << every << " s a tap";
        EXPECT_FALSE(game.log.contains("No available slots found.")) << every << " s a tap";
        EXPECT_FALSE(game.accounting().breached()) << every << " s a tap";
    }
}

struct PaceCase {
    int level;
    double every;
};

class CertificatePace : public ::testing::TestWithParam<PaceCase> { };

TEST_P(CertificatePace, WinsWithAnEmptyRow)
{
    const PaceCase& c = GetParam();
    testsupport::ShippedGame game;
    const Played played = playAtPace(game, c.level, c.every);
    EXPECT_EQ(played.problem, "");
    EXPECT_TRUE(played.won) << played.cleared << " of " << played.inPlay << " cleared, row: " << played.row;
    EXPECT_EQ(played.row, "");
}

// A handful of levels across the curve (the first, the first with boosters and bridges, hard ones, locks,
// the last), each at the fastest, an everyday and the slowest pace.
std::vector<PaceCase> paceCases()
{
    std::vector<PaceCase> cases;
    for (int level : { 1, 6, 15, 20, 45, 70, 100 })
        for (double every : { 0.15, 0.8, 2.0 })
            cases.push_back({ level, every });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PacedPlay, CertificatePace, ::testing::ValuesIn(paceCases()), [](const auto& param) {
    return "level_" + std::to_string(param.param.level) + "_every_" + std::to_string(static_cast<int>(param.param.every * 100)) + "cs";
});

}
