// Where locks may stand: for every set of one to three locked slots, either the game's loader refuses it
// (and so the verifier fails it) or the verifier's model of the row and the real gameplay scene give the same
// verdict on the same orders of taps. The probe's case is a fixture: locks on slots 1, 3 and 5, with a
// certificate the model accepted and the game lost every time, since a trio on markers 2, 4 and 6 lies beyond
// the merge detector's reach.
#include "levels/CertificateCheck.h"
#include "levels/LevelPlay.h"
#include "levels/SceneProbe.h"
#include "levels/Verifier.h"

#include "support/ScratchDirectory.h"

#include "content/LevelLayout.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace {

const std::filesystem::path kFixture = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/locks-on-1-3-5.json";

class LockedRow : public testing::Test {
protected:
    void SetUp() override { engine::Log::setMinimumLevel(engine::LogLevel::Error); }
    void TearDown() override { engine::Log::setMinimumLevel(engine::LogLevel::Info); }

    levels::PlayResult play(const content::LevelLayout& layout, const std::vector<int>& taps)
    {
        std::filesystem::create_directories(dir / "levels");
        std::ofstream(content::levelFilePath(dir.path(), layout.level), std::ios::trunc) << content::writeLevelLayout(layout);
        return levels::playLevelWith(layout.level, taps, { dir.path() });
    }

    testsupport::ScratchDirectory dir;
};

TEST_F(LockedRow, TheProbesLevelWithLocksOnOneThreeAndFiveIsRefusedByTheGameAndTheVerifier)
{
    const levels::LevelReport report = levels::verifyLevelFile(kFixture);
    EXPECT_FALSE(report.passed());
    const std::string reason = "locks: locks on slots 1, 3 and 5 leave places 2, 4 and 6 of the row, too far apart for three springs there to merge";
    EXPECT_NE(report.line().find(reason), std::string::npos) << report.line();

    std::ifstream in(kFixture);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const content::LevelLoadResult game = content::parseLevelLayout(text, kFixture.string(), 1);
    ASSERT_FALSE(game.ok());
    EXPECT_EQ(game.errors.front().field, "locks");
}

// Each order against each lock set the loader takes: one colour at a time (wins whatever the capacity), a pair
// of another colour held while a trio is made (needs four places), and two pairs held (needs five).
TEST_F(LockedRow, ModelAndGameAgreeWhereverTheLoaderLetsLocksStand)
{
    const levels::LevelFileResult read = levels::readLevelFile(std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/001.json");
    ASSERT_TRUE(read.ok());
    const std::vector<std::vector<int>> orders {
        { 0, 0, 0, 1, 1, 1, 2, 2, 2 },
        { 1, 0, 0, 0, 1, 1, 2, 2, 2 },
        { 1, 1, 2, 0, 0, 0, 1, 2, 2 },
    };
    int refused = 0;
    int wins = 0;
    int losses = 0;
    for (unsigned mask = 1; mask < (1u << 6); ++mask) {
        if (__builtin_popcount(mask) > 3)
            continue;
        content::LevelLayout layout = read.file->layout;
        for (int slot = 1; slot <= 6; ++slot)
            if (mask & (1u << (slot - 1)))
                layout.locks.push_back(slot);
        const std::string locks = fmt::format("locks {}", fmt::join(layout.locks, ","));
        if (!content::parseLevelLayout(content::writeLevelLayout(layout), "001.json", 1).ok()) {
            ++refused;
            continue;
        }
        const levels::ProbeResult probe = levels::probeLayout(layout);
        ASSERT_TRUE(probe.ok()) << locks << ": " << probe.problem;
        const levels::Puzzle puzzle = levels::puzzleFromLayout(layout, probe);
        for (const std::vector<int>& order : orders) {
            const bool modelWins = levels::checkCertificate(puzzle, order).wins;
            const levels::PlayResult result = play(layout, order);
            // Where the model's row fills up, the game loses, or refuses the next tap of a full row first.
            EXPECT_EQ(result.outcome == levels::PlayOutcome::Won, modelWins)
                << locks << ", order " << fmt::format("{}", fmt::join(order, ",")) << ": " << result.line();
            (modelWins ? wins : losses) += 1;
        }
    }
    // The table holds refusals and both verdicts, so agreement is not agreement on one answer.
    EXPECT_GT(refused, 0);
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

}
