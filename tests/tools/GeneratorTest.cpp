// The generator's levels pass verification for several seeds, follow the curve's promises, and the
// certificate bot wins them in the real gameplay scene (and reports a certificate that cannot be followed).
#include "levels/CertificateCheck.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelPlay.h"
#include "levels/SceneProbe.h"

#include <algorithm>

#include "support/ScratchDirectory.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds levels from a level number and a seed with few candidates and few simulated players, then
// holds each result against the plan for its level, the probe of its layout and its own
// certificate. The curve tests need no generated level: they compare targets and plans between
// neighbouring level numbers. The play tests write a layout into a scratch directory first,
// because the scene loads its level from there, and pass the taps separately.
levels::GeneratorOptions fewCandidates(int candidates)
{
    levels::GeneratorOptions options;
    options.candidates = candidates;
    options.population.playersPerSkill = 5;
    return options;
}

struct SeedAndLevel {
    std::uint64_t seed;
    int level;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SeedAndLevel. Without it a failing case would show its parameter as raw bytes.
void PrintTo(const SeedAndLevel& value, std::ostream* out)
{
    *out << "seed " << value.seed << " level " << value.level;
}

class GeneratedLevels : public testing::TestWithParam<SeedAndLevel> { };

TEST_P(GeneratedLevels, PassVerificationAndKeepTheCurvesPromises)
{
    const auto [seed, level] = GetParam();
    const auto result = levels::generateLevel(level, seed, fewCandidates(3));
    ASSERT_TRUE(result.ok()) << result.error();
    const levels::LevelFile& file = result->file;
    const levels::LevelReport& report = result->report;
    EXPECT_TRUE(report.passed()) << report.line();
    EXPECT_TRUE(report.certificate.wins) << report.certificate.problem;
    EXPECT_EQ(file.layout.level, level);
    // A certificate holds one tap for each spring on the board, so a shorter or longer one cannot
    // be a full play of the level.
    EXPECT_EQ(static_cast<int>(file.extras.certificate.size()), file.layout.springCount());

    // The seed in the file rebuilds the same level.
    const auto again = levels::buildCandidate(levels::planFor(level), *file.extras.seed);
    // Only the plan and the seed stored in the file go into the rebuild, not the seed the test
    // passed to generateLevel. Comparing the written text covers every field the writer puts out.
    ASSERT_TRUE(again);
    EXPECT_EQ(levels::writeLevelFile(*again), levels::writeLevelFile(file));

    if (level == 1) {
        EXPECT_EQ(report.metrics.coverPairs, 0);
    }
    // Levels 1 and 3 of the parameter list reach this branch; 10, 20, 35, 70 and 100 reach the
    // hard one below, and level 6 reaches neither.
    if (level <= 5) {
        EXPECT_TRUE(file.layout.locks.empty());
        EXPECT_EQ(file.layout.sceneTimerSeconds, 0.0f);
        EXPECT_EQ(file.extras.difficulty, "intro");
    }
    if (levels::isHardLevel(level)) {
        EXPECT_EQ(file.extras.difficulty, "hard");
    }
}

// The last argument builds the case names. They must be unique and hold only letters, digits and
// underscores, as in seed7_level35, so a new pair must not repeat an existing one.
INSTANTIATE_TEST_SUITE_P(Tools, GeneratedLevels,
    testing::Values(SeedAndLevel { 1, 1 }, SeedAndLevel { 1, 6 }, SeedAndLevel { 1, 20 }, SeedAndLevel { 7, 3 },
        SeedAndLevel { 7, 35 }, SeedAndLevel { 7, 70 }, SeedAndLevel { 99, 10 }, SeedAndLevel { 99, 100 }),
    [](const auto& param) { return "seed" + std::to_string(param.param.seed) + "_level" + std::to_string(param.param.level); });

// Each board element comes in on a level of its own, with a tip (or level 2's tutorial), and its board shows it.
TEST(ElementIntroductions, EachLevelShowsItsElementWithItsTip)
{
    using levels::BoardElement;
    const auto& introductions = levels::elementIntroductions();
    // Ties the table to the element count, so an element added without an introduction fails here.
    ASSERT_EQ(static_cast<int>(introductions.size()), levels::kBoardElementCount);
    for (const auto& intro : introductions) {
        SCOPED_TRACE(levels::elementName(intro.element));
        EXPECT_FALSE(levels::isHardLevel(intro.level));
        for (int tutorialLevel : { 1, 6, 10, 11, 16 })
            EXPECT_NE(intro.level, tutorialLevel) << "the level has a tutorial of its own";
        const auto plan = levels::planFor(intro.level);
        // Checked before generating, since the board checks below mean nothing if the plan
        // introduces another element.
        ASSERT_EQ(plan.introduces, intro.element);
        const auto generated = levels::generateLevel(intro.level, 2026, fewCandidates(2));
        ASSERT_TRUE(generated.ok()) << generated.error();
        const auto& layout = generated->file.layout;
        // An introduction without a tip holds a null pointer, which is compared as empty text.
        EXPECT_EQ(layout.tip, intro.tip ? intro.tip : "");
        const auto probe = levels::probeLayout(layout);
        // The two masks are counted per spawner: one covered by three others still adds 1 to
        // covered. The 99 is only a starting value above the expected depths, so the first spawner
        // replaces it.
        int covered = 0, spots = 0, deepest = 0, shallowest = 99;
        for (std::size_t j = 0; j < layout.spawners.size(); ++j) {
            covered += probe.coveredBy[j] ? 1 : 0;
            spots += probe.spotBlockedBy[j] ? 1 : 0;
            deepest = std::max(deepest, static_cast<int>(layout.spawners[j].colors.size()));
            shallowest = std::min(shallowest, static_cast<int>(layout.spawners[j].colors.size()));
        }
        bool twoLayers = false;
        // Looks for a spawner j covered by a spawner i that is itself covered. If 0 lies on 1 and
        // 1 lies on 2, then j = 2 and i = 1 set the flag; two separate bridges do not.
        for (std::size_t j = 0; j < layout.spawners.size(); ++j)
            for (std::size_t i = 0; i < layout.spawners.size(); ++i)
                twoLayers = twoLayers || ((probe.coveredBy[j] & levels::bit(static_cast<int>(i))) && probe.coveredBy[i] != 0);
        // Each case asks for the least that makes its element visible on the board, not for an
        // exact layout, so the generator may vary the rest.
        switch (intro.element) {
        case BoardElement::Bridge: EXPECT_GE(covered, 2); break;
        case BoardElement::Depths: EXPECT_GE(deepest - shallowest, 4); break;
        case BoardElement::Lean: EXPECT_NE(layout.spawners[0].yaw, 0.0f); break;
        case BoardElement::MoreSpawners: EXPECT_GE(layout.spawners.size(), 9u); break;
        case BoardElement::FewerSpawners: EXPECT_LE(layout.spawners.size(), 3u); break;
        case BoardElement::Fan: EXPECT_EQ(spots, 0); break;
        case BoardElement::LongBridge: EXPECT_GE(covered, 3); break;
        case BoardElement::Lock: EXPECT_EQ(layout.locks.size(), 1u); break;
        case BoardElement::TouchingFeet: EXPECT_GE(spots, 3); break;
        case BoardElement::Tower: EXPECT_TRUE(twoLayers); break;
        // With 30 springs the usual time is 30 + 90 = 120 s, so the table timer must stay under 80
        // s.
        case BoardElement::TightTimer:
            // Well under the usual 30 s and 3 s a spring.
            EXPECT_LT(layout.timerTableSeconds, (30.0f + 3.0f * static_cast<float>(layout.springCount())) * 2 / 3);
            break;
        }
    }
}

// The designed first-try rate: high at first, a slow decline, hard levels clearly below their neighbours and
// the two after each one a breather above the plain levels around them.
TEST(DifficultyCurve, TargetFollowsTheDesignedRhythm)
{
    for (int level = 1; level <= 5; ++level)
        EXPECT_GE(levels::targetFirstTry(level), 0.95);
    // Steps from one hard level to the next. For level 10 the neighbours are 9 and 11, and the
    // breathers 11 and 12 are both held against the plain level 13.
    for (int level = 10; level <= 300; level += 5) {
        SCOPED_TRACE(level);
        const double hard = levels::targetFirstTry(level);
        EXPECT_LT(hard, levels::targetFirstTry(level - 1) - 0.2);
        EXPECT_LT(hard, levels::targetFirstTry(level + 1) - 0.2);
        EXPECT_GT(levels::targetFirstTry(level + 1), levels::targetFirstTry(level + 3));
        EXPECT_GT(levels::targetFirstTry(level + 2), levels::targetFirstTry(level + 3));
    }
    // Slowly: plain levels fall by less than a point a level, and by a third over the whole set.
    for (int level = 8; level < 300; level += 5)
        EXPECT_LT(levels::targetFirstTry(level) - levels::targetFirstTry(level + 5), 0.05);
    // Levels 8 and 298 both stand two before a hard level, so the difference shows the long
    // decline and not the rhythm within five levels.
    EXPECT_GT(levels::targetFirstTry(8) - levels::targetFirstTry(298), 0.2);
}

TEST(DifficultyCurve, HardLevelsAimHigherThanTheirNeighbours)
{
    for (int level = 10; level <= 300; level += 5) {
        const auto hard = levels::planFor(level);
        const auto before = levels::planFor(level - 1);
        EXPECT_TRUE(hard.hard);
        EXPECT_GT(hard.targetDifficulty, before.targetDifficulty + 10) << level;
        EXPECT_GE(hard.colours, before.colours) << level;
        // Springs must strictly increase, while the colour count above may stay equal to the level
        // before.
        EXPECT_GT(hard.springs, before.springs) << level;
    }
    // Springs merge in threes, so a plan with any other total could never be cleared completely.
    for (int level = 1; level <= 300; ++level)
        EXPECT_EQ(levels::planFor(level).springs % 3, 0) << level;
}

// The game's loader reads only the layout; the bot is handed the order of taps directly.
std::filesystem::path writeLayout(const testsupport::ScratchDirectory& dir, const content::LevelLayout& layout)
{
    // An output stream does not create missing directories, so the folder must exist before the
    // file is opened.
    std::filesystem::create_directories(dir / "levels");
    const auto path = content::levelFilePath(dir.path(), layout.level);
    std::ofstream(path) << content::writeLevelLayout(layout);
    return path;
}

// The log threshold is set through a static call and outlasts the test, so TearDown puts it back
// for the tests that follow. GoogleTest builds a new fixture object for each test, which gives
// each its own directory.
class CertificateBotPlay : public testing::Test {
protected:
    void SetUp() override { engine::Log::setMinimumLevel(engine::LogLevel::Error); }
    void TearDown() override { engine::Log::setMinimumLevel(engine::LogLevel::Info); }
    testsupport::ScratchDirectory dir;
};

TEST_F(CertificateBotPlay, WinsAGeneratedLevelThroughTheRealScene)
{
    const auto generated = levels::generateLevel(20, 5, fewCandidates(2));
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
    // Taps are numbered from 0 in the order but spawners from 1 in the message: the first entry,
    // 1, is reported as spawner 2. The refused tap is not counted, so taps stays 0.
    EXPECT_EQ(result.problem, "tap 1: spawner 2 shows a covered spring");
    EXPECT_EQ(result.taps, 0);
}

}
