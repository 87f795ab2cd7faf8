// A small level for each board element (tests/fixtures/levels/boards/): it loads, the probe finds the element on
// the real board, the verifier proves it, and its certificate wins in the shipped gameplay scene, so the
// verifier's model and the game agree on it.
#include "levels/LevelFile.h"
#include "levels/LevelPlay.h"
#include "levels/SceneProbe.h"
#include "levels/Verifier.h"

#include "support/ScratchDirectory.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using levels::bit;

// One case of the suite: the name is both the level file's stem and the source of the test's name,
// and the check holds what sets this element apart.
struct BoardFixture {
    const char* name;
    // What the probe must find for the element to be on the board.
    std::function<void(const content::LevelLayout&, const levels::ProbeResult&)> shows;
};

// Counts the springs that the given spawner's spring lies over. Each entry of coveredBy is a mask
// of the spawners lying over that one spring, so the count runs across the entries: with { bit(3),
// bit(3), bit(3), 0 } spawner 3 covers three.
int covering(const levels::ProbeResult& probe, int spawner)
{
    int covered = 0;
    for (std::uint32_t covers : probe.coveredBy)
        covered += (covers & bit(spawner)) ? 1 : 0;
    return covered;
}

const BoardFixture kFixtures[] = {
    { "depths", [](const content::LevelLayout& layout, const levels::ProbeResult&) {
         EXPECT_EQ(layout.spawners[0].colors.size(), 1u);
         EXPECT_EQ(layout.spawners[2].colors.size(), 6u);
     } },
    { "lean", [](const content::LevelLayout& layout, const levels::ProbeResult& probe) {
         for (const auto& spawner : layout.spawners)
             EXPECT_NEAR(spawner.yaw, 22, 0.01);
         // Comparing whole vectors checks the length as well: exactly three springs, none under
         // another.
         EXPECT_EQ(probe.coveredBy, std::vector<std::uint32_t>(3, 0));
     } },
    { "more-spawners", [](const content::LevelLayout& layout, const levels::ProbeResult& probe) {
         EXPECT_EQ(layout.spawners.size(), 11u);
         EXPECT_EQ(probe.spotBlockedBy, std::vector<std::uint32_t>(11, 0));
     } },
    { "fewer-spawners", [](const content::LevelLayout& layout, const levels::ProbeResult&) { EXPECT_EQ(layout.spawners.size(), 2u); } },
    { "fan", [](const content::LevelLayout& layout, const levels::ProbeResult& probe) {
         EXPECT_EQ(layout.spawners.size(), 5u);
         EXPECT_EQ(probe.coveredBy, std::vector<std::uint32_t>(5, 0));
         EXPECT_EQ(probe.spotBlockedBy, std::vector<std::uint32_t>(5, 0));
     } },
    { "long-bridge", [](const content::LevelLayout&, const levels::ProbeResult& probe) { EXPECT_EQ(covering(probe, 3), 3); } },
    { "lock", [](const content::LevelLayout& layout, const levels::ProbeResult&) { EXPECT_EQ(layout.locks, std::vector<int> { 6 }); } },
    { "touching-feet", [](const content::LevelLayout&, const levels::ProbeResult& probe) {
         // The four feet form a chain in which blocking is mutual: the two end springs are blocked
         // by one neighbour, the two middle ones by both of theirs.
         EXPECT_EQ(probe.spotBlockedBy, (std::vector<std::uint32_t> { bit(1), bit(0) | bit(2), bit(1) | bit(3), bit(2) }));
     } },
    { "tower", [](const content::LevelLayout&, const levels::ProbeResult& probe) {
         // Two layers: the top spring over the bridge, the bridge over two short ones.
         EXPECT_EQ(probe.coveredBy[3], bit(4));
         EXPECT_EQ(covering(probe, 3), 2);
     } },
    { "tight-timer", [](const content::LevelLayout& layout, const levels::ProbeResult&) {
         // Tight means under three seconds a spring, so a level of 12 springs must give less than
         // 36 seconds.
         EXPECT_LT(layout.timerTableSeconds, 3.0f * static_cast<float>(layout.springCount()));
     } },
};

class BoardElementFixture : public testing::TestWithParam<BoardFixture> {
protected:
    // The minimum level is shared by the whole process, so TearDown puts it back for the tests
    // that follow.
    void SetUp() override { engine::Log::setMinimumLevel(engine::LogLevel::Error); }
    void TearDown() override { engine::Log::setMinimumLevel(engine::LogLevel::Info); }
};

// The steps build on each other: the file is read, probed and verified, then its stored
// certificate is played. ASSERT guards what later steps need, while EXPECT lets the run go on, so
// a level the verifier rejects is still played and both verdicts show.
TEST_P(BoardElementFixture, LoadsProbesVerifiesAndItsCertificateWinsInTheGame)
{
    const BoardFixture& fixture = GetParam();
    const auto path = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/boards" / (std::string(fixture.name) + ".json");
    const auto read = levels::readLevelFile(path);
    // The message is evaluated only on failure, so front() is not called on the empty error list
    // of a good read.
    ASSERT_TRUE(read.ok()) << levels::describeError(read.errors.front());
    const levels::LevelFile& file = *read.file;
    EXPECT_FALSE(file.layout.tip.empty()) << "an element comes in with a tip";

    const auto probe = levels::probeLayout(file.layout);
    // Unplayable can come from either source, so the board problems are checked for being empty
    // before the first is printed.
    ASSERT_TRUE(probe.playable()) << probe.problem << (probe.boardProblems.empty() ? "" : probe.boardProblems.front());
    fixture.shows(file.layout, probe);

    const auto report = levels::verifyLevel(file);
    EXPECT_TRUE(report.passed()) << report.line();
    ASSERT_TRUE(file.extras.hasCertificate);

    // The game finds levels by number under a data directory, so the layout is written into a
    // scratch one under its own level number, and the play run is pointed there.
    testsupport::ScratchDirectory dir;
    std::filesystem::create_directories(dir / "levels");
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the game reads it.
    std::ofstream(content::levelFilePath(dir.path(), file.layout.level)) << content::writeLevelLayout(file.layout);
    const auto played = levels::playLevelWith(file.layout.level, file.extras.certificate, { dir.path() });
    EXPECT_EQ(played.outcome, levels::PlayOutcome::Won) << played.line();
}

INSTANTIATE_TEST_SUITE_P(Tools, BoardElementFixture, testing::ValuesIn(kFixtures), [](const auto& param) {
    std::string name = param.param.name;
    // GoogleTest allows no hyphens in test names, so "long-bridge" runs as "long_bridge".
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}
