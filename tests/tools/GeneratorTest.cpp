// The generator's levels pass verification for several seeds, follow the curve's promises, and the
// certificate bot wins them in the real gameplay scene (and reports a certificate that cannot be followed).
#include "levels/CertificateCheck.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelPlay.h"
#include "levels/SceneProbe.h"

#include "support/ScratchDirectory.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct SeedAndLevel {
    std::uint64_t seed;
    int level;
};

void PrintTo(const SeedAndLevel& value, std::ostream* out)
{
    *out << "seed " << value.seed << " level " << value.level;
}

class GeneratedLevels : public testing::TestWithParam<SeedAndLevel> { };

TEST_P(GeneratedLevels, PassVerificationAndKeepTheCurvesPromises)
{
    const auto [seed, level] = GetParam();
    const auto result = levels::generateLevel(level, seed, 3);
    ASSERT_TRUE(result.ok()) << result.error();
    const levels::LevelFile& file = result->file;
    const levels::LevelReport& report = result->report;
    EXPECT_TRUE(report.passed()) << report.line();
    EXPECT_TRUE(report.certificate.wins) << report.certificate.problem;
    EXPECT_EQ(file.layout.level, level);
    EXPECT_EQ(static_cast<int>(file.extras.certificate.size()), file.layout.springCount());

    // The seed in the file rebuilds the same level.
    const auto again = levels::buildCandidate(levels::planFor(level), *file.extras.seed);
    ASSERT_TRUE(again);
    EXPECT_EQ(levels::writeLevelFile(*again), levels::writeLevelFile(file));

    if (level <= 5) {
        EXPECT_EQ(report.metrics.coverPairs, 0);
        EXPECT_TRUE(file.layout.locks.empty());
        EXPECT_EQ(file.layout.sceneTimerSeconds, 0.0f);
        EXPECT_EQ(file.extras.difficulty, "intro");
    }
    if (levels::isHardLevel(level)) {
        EXPECT_EQ(file.extras.difficulty, "hard");
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, GeneratedLevels,
    testing::Values(SeedAndLevel { 1, 1 }, SeedAndLevel { 1, 6 }, SeedAndLevel { 1, 20 }, SeedAndLevel { 7, 3 },
        SeedAndLevel { 7, 35 }, SeedAndLevel { 7, 70 }, SeedAndLevel { 99, 10 }, SeedAndLevel { 99, 100 }),
    [](const auto& param) { return "seed" + std::to_string(param.param.seed) + "_level" + std::to_string(param.param.level); });

TEST(DifficultyCurve, HardLevelsAimHigherThanTheirNeighbours)
{
    for (int level = 10; level <= 100; level += 5) {
        const auto hard = levels::planFor(level);
        const auto before = levels::planFor(level - 1);
        EXPECT_TRUE(hard.hard);
        EXPECT_GT(hard.targetDifficulty, before.targetDifficulty + 10) << level;
        EXPECT_GE(hard.colours, before.colours) << level;
        EXPECT_GT(hard.springs, before.springs) << level;
    }
    for (int level = 1; level <= 100; ++level)
        EXPECT_EQ(levels::planFor(level).springs % 3, 0) << level;
}

// The game's loader reads only the layout; the bot is handed the order of taps directly.
std::filesystem::path writeLayout(const testsupport::ScratchDirectory& dir, const content::LevelLayout& layout)
{
    std::filesystem::create_directories(dir / "levels");
    const auto path = content::levelFilePath(dir.path(), layout.level);
    std::ofstream(path) << content::writeLevelLayout(layout);
    return path;
}

class CertificateBotPlay : public testing::Test {
protected:
    void SetUp() override { engine::Log::setMinimumLevel(engine::LogLevel::Error); }
    void TearDown() override { engine::Log::setMinimumLevel(engine::LogLevel::Info); }
    testsupport::ScratchDirectory dir;
};

TEST_F(CertificateBotPlay, WinsAGeneratedLevelThroughTheRealScene)
{
    const auto generated = levels::generateLevel(20, 5, 2);
    ASSERT_TRUE(generated.ok()) << generated.error();
    const auto& file = generated->file;
    writeLayout(dir, file.layout);
    const auto result = levels::playLevelWith(20, file.extras.certificate, { dir.path() });
    EXPECT_EQ(result.outcome, levels::PlayOutcome::Won) << result.line();
    EXPECT_EQ(result.taps, file.layout.springCount());
}

TEST_F(CertificateBotPlay, ReportsAnOrderTheBoardDoesNotAllow)
{
    const auto read = levels::readLevelFile(std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/002.json");
    ASSERT_TRUE(read.ok());
    writeLayout(dir, read.file->layout);
    // Spawner 2's spring lies under spawner 1's long one.
    const auto result = levels::playLevelWith(2, { 1, 0, 0, 0, 1, 1, 2, 2, 2 }, { dir.path() });
    EXPECT_EQ(result.outcome, levels::PlayOutcome::Stuck) << result.line();
    EXPECT_EQ(result.problem, "tap 1: spawner 2 shows a covered spring");
    EXPECT_EQ(result.taps, 0);
}

}
