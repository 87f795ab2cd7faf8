// engine/RegularFile: the limit of a read, from a file and from standard input; a file replaced whole past
// whatever was left where its copy is written; the look that opens nothing. (What stands at the path instead
// of a file is the fuzz target regular_file's, and every reader's in tests/app/ReadersRefuseNonFilesTest.cpp.)
#include "engine/RegularFile.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads through a plain stream and not the engine's reader, so a check on a replaced file does not
// lean on the code under test. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(RegularFile, AReadTakesUpToItsLimitAndRefusesOneByteMore)
{
    testsupport::ScratchDirectory dir;
    // The stream is a temporary, closed at the end of this statement, so the four bytes are
    // written out before the read.
    std::ofstream(dir / "four") << "abcd";
    const auto within = engine::readRegularFile(dir / "four", 4, "a test file");
    ASSERT_TRUE(within) << within.error();
    EXPECT_EQ(*within, "abcd");
    // The limit is inclusive: four bytes pass a limit of 4, while a limit of 3 gives an error and
    // not a shortened "abc".
    const auto beyond = engine::readRegularFile(dir / "four", 3, "a test file");
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error(), "larger than 3 bytes (the limit for a test file)");
    const auto missing = engine::readRegularFile(dir / "none", 3, "a test file");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "file not found or unreadable");
}

TEST(RegularFile, StandardInputIsReadWhenAskedForAndHeldToTheLimit)
{
    // Nine bytes against 64 pass; 100 bytes against 99 fail by a single byte.
    for (const auto& [text, limit, ok] : { std::tuple { std::string("frames 1\n"), std::size_t { 64 }, true },
             std::tuple { std::string(100, 'x'), std::size_t { 99 }, false } }) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // Keeps the real standard input under another descriptor while the pipe takes its place.
        const int saved = ::dup(STDIN_FILENO);
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        // The text is written before anything reads it, so it has to fit in the pipe's buffer or
        // this call blocks. Closing the write end afterwards is what lets a reader see the end of
        // the input.
        ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
        // Standard input is put back before the next assertion, because a failing ASSERT leaves
        // the test at once and later tests would inherit the pipe.
        const auto read = engine::readRegularFileOrInput("-", limit, "a play script");
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        ASSERT_EQ(read.ok(), ok) << (read ? *read : read.error());
        if (ok)
            EXPECT_EQ(*read, text);
        else
            EXPECT_EQ(read.error(), "larger than 99 bytes (the limit for a play script)");
    }
}

TEST(RegularFile, AReplacedFileGoesPastWhateverWasLeftWhereItsCopyIsWritten)
{
    testsupport::ScratchDirectory dir;
    const std::filesystem::path file = dir / "notifications.json";
    std::ofstream(file) << "old";
    // A pipe where the copy goes would hold up a writer that opened it.
    ASSERT_EQ(::mkfifo((dir / "notifications.json.tmp").c_str(), 0600), 0);
    ASSERT_TRUE(engine::replaceRegularFile(file, "new"));
    EXPECT_EQ(readWhole(file), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "notifications.json.tmp"));

    // A directory with something in it stands at the target, so the replacement has to fail, name
    // the target and leave no copy beside it.
    std::filesystem::create_directories(dir / "taken" / "inside");
    const auto intoDirectory = engine::replaceRegularFile(dir / "taken", "text");
    ASSERT_FALSE(intoDirectory);
    EXPECT_NE(intoDirectory.error().find("cannot replace " + (dir / "taken").string()), std::string::npos) << intoDirectory.error();
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

TEST(RegularFile, TheLookOpensNothingAndNamesWhatStandsThere)
{
    testsupport::ScratchDirectory dir;
    std::ofstream(dir / "file") << "x";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // An empty result means no objection, which covers both a regular file and a path where
    // nothing stands.
    EXPECT_EQ(engine::notARegularFile(dir / "file"), std::nullopt);
    EXPECT_EQ(engine::notARegularFile(dir / "missing"), std::nullopt) << "nothing there: a library may make the file";
    // Nobody holds the other end of this pipe, so an ordinary blocking open for reading would hang
    // the test here.
    EXPECT_EQ(engine::notARegularFile(dir / "pipe"), "not a regular file (a named pipe)");
    EXPECT_EQ(engine::notARegularFile(dir.path()), "not a regular file (a directory)");
}

}
