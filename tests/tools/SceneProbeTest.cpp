// The board probe reads who covers whom and whose spring lies on whose spot from the game's own components.
#include "levels/LevelFile.h"
#include "levels/SceneProbe.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

#include <fmt/format.h>
#include <thread>

namespace {

using levels::bit;

content::LevelLayout fixture(const char* name)
{
    const auto read = levels::readLevelFile(std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels" / name);
    EXPECT_TRUE(read.ok()) << (read.errors.empty() ? "" : levels::describeError(read.errors.front()));
    return read.ok() ? read.file->layout : content::LevelLayout {};
}

// Fixture level 2: a long spring across the field lies over a short one, and the short one lies on the long
// one's spot (so the long spawner's next spring waits for it).
TEST(SceneProbe, LongSpringOverAShortOne)
{
    const auto probe = levels::probeLayout(fixture("002.json"));
    ASSERT_TRUE(probe.ok()) << probe.problem;
    EXPECT_EQ(probe.coveredBy, (std::vector<std::uint32_t> { 0, bit(0), 0 }));
    EXPECT_EQ(probe.spotBlockedBy, (std::vector<std::uint32_t> { bit(1), 0, 0 }));
}

TEST(SceneProbe, SpringsApartTouchNothing)
{
    const auto probe = levels::probeLayout(fixture("001.json"));
    ASSERT_TRUE(probe.ok()) << probe.problem;
    EXPECT_EQ(probe.coveredBy, std::vector<std::uint32_t>(3, 0));
    EXPECT_EQ(probe.spotBlockedBy, std::vector<std::uint32_t>(3, 0));
}

TEST(SceneProbe, PuzzleTakesSpringsInDeliveryOrderAndLocksFromTheRow)
{
    content::LevelLayout layout = fixture("003.json");
    const auto probe = levels::probeLayout(layout);
    ASSERT_TRUE(probe.ok()) << probe.problem;
    const levels::Puzzle puzzle = levels::puzzleFromLayout(layout, probe);
    EXPECT_EQ(puzzle.capacity, 5);
    // SpringColors3 comes out first: Red, Red, then Blue (SpringColors1).
    EXPECT_EQ(puzzle.springs[0], (std::vector<int> { 2, 2, 3 }));
}

// Worlds on several threads at once (the editor proves a level on a worker while the game runs): each
// thread's probe reads the relations that one thread alone reads.
TEST(SceneProbe, ProbesOnSeveralThreadsAtOnceReadWhatOneThreadReads)
{
    std::vector<content::LevelLayout> layouts;
    for (int level : { 12, 20, 42, 77 }) {
        const auto read = levels::readLevelFile(std::filesystem::path(COILIX_SOURCE_DIR) / "data/levels" / fmt::format("{:03}.json", level));
        ASSERT_TRUE(read.ok());
        layouts.push_back(read.file->layout);
    }
    std::vector<levels::ProbeResult> alone;
    for (const auto& layout : layouts)
        alone.push_back(levels::probeLayout(layout));
    std::vector<levels::ProbeResult> together(layouts.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < layouts.size(); ++i)
        threads.emplace_back([&, i] {
            engine::ThreadCapturingLog lines;
            together[i] = levels::probeLayout(layouts[i]);
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        ASSERT_TRUE(together[i].ok()) << together[i].problem;
        EXPECT_EQ(together[i].coveredBy, alone[i].coveredBy) << "layout " << layouts[i].level;
        EXPECT_EQ(together[i].spotBlockedBy, alone[i].spotBlockedBy) << "layout " << layouts[i].level;
    }
}

}
