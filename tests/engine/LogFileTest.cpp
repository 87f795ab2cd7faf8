// The log file: timestamped lines at the log's level, rotation at its size cap with a few old files, and a
// place that cannot hold a file left to the console.
#include "engine/Log.h"
#include "engine/LogFile.h"

#include "support/FileLines.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;
using testsupport::linesOf;

// Keeps the console quiet and restores the log's level, whatever a test sets.
class LogFileTest : public ::testing::Test {
protected:
    // Swallows what would go to the console; the file under test gets its lines by another way.
    struct Quiet final : engine::LogSink {
        void write(LogLevel, std::string_view) override { }
    };
    // setSink() returns the sink it replaces, which is kept for TearDown().
    void SetUp() override { m_previousSink = Log::setSink(&m_quiet); }
    void TearDown() override
    {
        // The log must let go of m_quiet here, because that member dies with the fixture while the
        // log is shared by all tests.
        Log::setSink(m_previousSink);
        Log::setLevel(LogLevel::Info);
    }

    testsupport::ScratchDirectory m_dir;
    Quiet m_quiet;
    engine::LogSink* m_previousSink { nullptr };
};

TEST_F(LogFileTest, WritesEachLineWithItsTimeAndLevelFromTheLogsLevelUp)
{
    const auto file = m_dir / "coilix.log";
    {
        // Lives in its own block so that the file is closed before it is read back.
        engine::LogFile log(file);
        ASSERT_TRUE(log.isOpen());
        // Below the starting level, so it leaves no line.
        Log::debug("Main transform is not the leftmost position.");
        Log::info("Scene \"{0}\" loaded", std::string("MainMenu"));
        Log::warning("a warning");
        // A level change acts on the open file at once: of the six messages four are kept, in the
        // order info, warning, debug, error.
        Log::setLevel(LogLevel::Debug);
        Log::debug("Calling 2");
        Log::setLevel(LogLevel::Error);
        Log::warning("not kept");
        Log::error("an error");
    }
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 4u);
    // regex_match needs the whole line to fit: date, time, level in brackets, then the text.
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[(debug|info|warning|error)\] .*)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
    EXPECT_TRUE(lines[0].ends_with("[info] Scene \"MainMenu\" loaded"));
    EXPECT_TRUE(lines[1].ends_with("[warning] a warning"));
    EXPECT_TRUE(lines[2].ends_with("[debug] Calling 2"));
    EXPECT_TRUE(lines[3].ends_with("[error] an error"));
}

TEST_F(LogFileTest, RotatesAtItsCapKeepingTheNewestLinesAndAFewOldFiles)
{
    const auto file = m_dir / "coilix.log";
    constexpr std::size_t cap = 2000;
    {
        // Room for three files of 2000 bytes at most. The 200 lines take over 60 characters each,
        // more than 12000 in all, so both old files fill and the oldest lines are dropped.
        engine::LogFile log(file, cap, 2);
        for (int i = 0; i < 200; ++i)
            Log::info("line {0} of a long run, padded to about eighty characters of text", i);
    }
    EXPECT_TRUE(std::filesystem::exists(m_dir / "coilix.1.log"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "coilix.2.log"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "coilix.3.log"));
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        // The cap binds the current file as well as the rotated ones.
        EXPECT_LE(entry.file_size(), cap) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, 3 * cap);
    const auto newest = linesOf(file);
    ASSERT_FALSE(newest.empty());
    // The newest lines stay under the plain name; rotation moves older ones to the numbered files.
    EXPECT_NE(newest.back().find("line 199 of"), std::string::npos) << newest.back();

    // A later run goes on in the same file and rotates it the same way.
    {
        engine::LogFile again(file, cap, 2);
        Log::info("the next run");
    }
    EXPECT_TRUE(linesOf(file).back().ends_with("[info] the next run"));
}

TEST_F(LogFileTest, APlaceThatCannotHoldTheFileLeavesTheConsoleWithAWarning)
{
    // Has to exist before the log file is opened, since the warning comes from the constructor.
    engine::CapturingLog console;
    // A directory with the file's own name makes the opening fail.
    std::filesystem::create_directories(m_dir / "coilix.log");
    engine::LogFile log(m_dir / "coilix.log");
    EXPECT_FALSE(log.isOpen());
    ASSERT_EQ(console.count(LogLevel::Warning), 1u);
    EXPECT_NE(console.lines()[0].text.find("Cannot open the log file"), std::string::npos) << console.lines()[0].text;
    Log::info("still heard");
    EXPECT_TRUE(console.contains(LogLevel::Info, "still heard"));
}

}
