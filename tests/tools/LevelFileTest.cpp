// Level files with the tools' added fields: bad input is rejected with file, field and reason; good files
// survive a write and a read unchanged.
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "levels/LevelsCommand.h"
#include "levels/Verifier.h"

#include "support/ScratchDirectory.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

using json = nlohmann::ordered_json;

// Starts from one small valid level and checks what parsing, writing and verifying make of it,
// whole or damaged. Parsing tests pass the JSON as text along with a file name that is used for
// the errors, so no file is needed. Verifying tests put real entries into a scratch directory,
// collect them into a list ordered by level number, and read the outcome from the report lines or
// from the command's exit status and output. The damage is done to the JSON object before it is
// dumped, which keeps each case to a single change.
json validFile()
{
    return json::parse(R"({
        "version": 1, "level": 7, "difficulty": "easy", "seed": 42,
        "timer": { "tableSeconds": 60 },
        "spawners": [
            { "position": [-2, 0, 0], "yaw": 0, "restPoint": [-2, 0, 3], "HowMuchSprings": 3,
              "SpringColors1": "Red", "SpringColors2": "Red", "SpringColors3": "Red" },
            { "position": [2, 0, 0], "yaw": 0, "restPoint": [2, 0, 3], "HowMuchSprings": 3,
              "SpringColors1": "Blue", "SpringColors2": "Blue", "SpringColors3": "Blue" }
        ],
        "certificate": [1, 1, 1, 2, 2, 2]
    })");
}

// One way to spoil the valid file and the error it must cause. The field has to match exactly, but
// messageStart is only a prefix, so the rest of a message can change without touching the table.
struct CorruptCase {
    const char* name;
    std::function<void(json&)> damage;
    std::string field;
    std::string messageStart;
};

// Shows a failing case by its name; GoogleTest would otherwise print the bytes of the struct.
void PrintTo(const CorruptCase& value, std::ostream* out)
{
    *out << value.name;
}

class CorruptLevelFile : public testing::TestWithParam<CorruptCase> { };

TEST_P(CorruptLevelFile, IsRejectedNamingFileFieldAndReason)
{
    // Each case gets a fresh copy, so one case's damage never reaches the next.
    json file = validFile();
    GetParam().damage(file);
    // The 7 is the level the file is expected to hold; the case that writes 8 into the file
    // depends on it.
    const auto result = levels::parseLevelFile(file.dump(), "data/levels/007.json", 7);
    ASSERT_FALSE(result.ok());
    bool found = false;
    // One change may raise several errors, so the expected one is searched for and need not come
    // first. Turning a Blue spring Red, for example, leaves both colours with a wrong total. The
    // file name is still checked on each error.
    for (const auto& error : result.errors) {
        EXPECT_EQ(error.file, "data/levels/007.json");
        if (error.field == GetParam().field && error.message.rfind(GetParam().messageStart, 0) == 0)
            found = true;
    }
    EXPECT_TRUE(found) << "first error: " << levels::describeError(result.errors.front());
}

// Positions in a field name count from 0 while spawner numbers count from 1: putting 3 at
// certificate[4] of a two-spawner file is reported at that index as outside 1 to 2. The large seed
// is 2^60, beyond the 2^53 up to which a double holds every whole number exactly.
INSTANTIATE_TEST_SUITE_P(Tools, CorruptLevelFile,
    testing::Values(
        CorruptCase { "unknown label", [](json& f) { f["difficulty"] = "brutal"; }, "difficulty", "expected one of \"intro\"" },
        CorruptCase { "label not text", [](json& f) { f["difficulty"] = 3; }, "difficulty", "expected one of" },
        CorruptCase { "negative seed", [](json& f) { f["seed"] = -5; }, "seed", "expected a whole number from 0" },
        CorruptCase { "seed too large for JSON numbers", [](json& f) { f["seed"] = 1ull << 60; }, "seed", "expected a whole number" },
        CorruptCase { "certificate not a list", [](json& f) { f["certificate"] = "1,2"; }, "certificate", "expected an array" },
        CorruptCase { "certificate names spawner 3 of 2", [](json& f) { f["certificate"][4] = 3; }, "certificate[4]",
            "expected a spawner number from 1 to 2, is 3" },
        CorruptCase { "certificate counts from 1", [](json& f) { f["certificate"][0] = 0; }, "certificate[0]", "expected a spawner number" },
        // The layout itself is the game's loader's business; its errors come through unchanged.
        CorruptCase { "colour totals", [](json& f) { f["spawners"][1]["SpringColors3"] = "Red"; }, "spawners", "Red has 4 springs" },
        CorruptCase { "wrong level", [](json& f) { f["level"] = 8; }, "level", "the file is for level 7" },
        CorruptCase { "typo in a field", [](json& f) { f["sead"] = 1; }, "sead", "unknown field" }),
    testing_support::ByName {});

TEST(LevelFile, BrokenJsonIsRejectedWithItsFile)
{
    // The text stops after a comma, so it fails as JSON before any field can be looked at.
    const auto result = levels::parseLevelFile("{ \"version\": 1, ", "levels/009.json", 9);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors.front().file, "levels/009.json");
    EXPECT_EQ(result.errors.front().message.rfind("not valid JSON", 0), 0u);
}

TEST(LevelFile, WriteThenReadKeepsEverything)
{
    const auto first = levels::parseLevelFile(validFile().dump(), "a.json");
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.file->extras.difficulty, "easy");
    EXPECT_EQ(first.file->extras.seed, 42u);
    // The file counts spawners from 1 and memory from 0, so 1, 1, 1, 2, 2, 2 is read as 0, 0, 0,
    // 1, 1, 1.
    EXPECT_EQ(first.file->extras.certificate, (std::vector<int> { 0, 0, 0, 1, 1, 1 }));

    const std::string text = levels::writeLevelFile(*first.file);
    const auto second = levels::parseLevelFile(text, "a.json");
    ASSERT_TRUE(second.ok()) << text;
    // The second text is compared with the first, not with the input, whose layout differs. A
    // field lost in the first write would be missing from both texts, which is why the certificate
    // and the spawner count are also compared directly.
    EXPECT_EQ(levels::writeLevelFile(*second.file), text);
    EXPECT_EQ(second.file->extras.certificate, first.file->extras.certificate);
    EXPECT_EQ(second.file->layout.spawners.size(), 2u);
    // Floats print as the shortest text that reads back the same.
    EXPECT_NE(text.find("\"restPoint\": [-2, 0, 3]"), std::string::npos) << text;
}

TEST(LevelFile, LevelNumberComesFromTheFileName)
{
    // Leading zeros do not make the number octal: 042 is 42. A result of 0 means the name is not
    // that of a level file, either for its stem or for its extension.
    EXPECT_EQ(levels::levelNumberFromName("data/levels/042.json"), 42);
    EXPECT_EQ(levels::levelNumberFromName("data/levels/1000.json"), 1000);
    EXPECT_EQ(levels::levelNumberFromName("data/levels/notes.json"), 0);
    EXPECT_EQ(levels::levelNumberFromName("data/levels/042.txt"), 0);
}

}

namespace {

TEST(VerifyFile, ColourTotalsNotTriplesAreReportedAsUnwinnableWithoutBoosters)
{
    testsupport::ScratchDirectory dir;
    json file = validFile();
    // This leaves Blue with 2 springs and Red with 4. The sum of 6 still divides by three, so only
    // a count per colour can notice it.
    file["spawners"][1]["SpringColors3"] = "Red";
    std::ofstream(dir / "007.json") << file.dump();
    const auto report = levels::verifyLevelFile(dir / "007.json");
    EXPECT_FALSE(report.passed());
    const std::string line = report.line();
    // Only the first line is compared in full; if the report had no line break, find would return
    // npos and substr would give the whole text.
    EXPECT_EQ(line.substr(0, line.find('\n')),
        "level 7: unwinnable without boosters (colour totals not multiples of three): Blue has 2 springs; Red has 4 springs");
    // The game's own reasons follow, naming the file.
    EXPECT_NE(line.find("007.json: spawners: Red has 4 springs; springs merge in threes"), std::string::npos) << line;
}

}

namespace {

// Whatever stands in a levels directory under a level's name, the game tries to read it, and so does
// `verify`: a link that loops (which once ended the run with an exception), a pipe, a directory, a link to
// nothing and a level missing from the numbering each fail the run by name; the good levels still pass.
TEST(VerifyDirectory, EveryLevelThatCannotBeReadFailsTheRunByName)
{
    testsupport::ScratchDirectory dir;
    const std::filesystem::path fixtures = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels";
    std::filesystem::copy_file(fixtures / "001.json", dir / "001.json");
    // The link's target is relative to its own directory, so it points at itself and opening it
    // fails with a symbolic link loop.
    std::filesystem::create_symlink("003.json", dir / "003.json");
    // Opening a pipe for reading normally blocks until a writer appears, so the verifier has to
    // recognise the kind of file first or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "004.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "005.json");
    std::filesystem::create_symlink("nowhere.json", dir / "006.json");
    // A valid level under the wrong number: it parses, but says 2 where its name says 7.
    std::filesystem::copy_file(fixtures / "002.json", dir / "007.json");
    std::ofstream(dir / "notes.json") << "not a level: ignored";

    std::vector<std::string> problems;
    const auto files = levels::collectLevelFiles({ dir.path().string() }, problems);
    EXPECT_TRUE(problems.empty());
    // Must hold before the list is indexed below. The gap at 002 gets an entry of its own, so
    // level n always stands at n - 1.
    ASSERT_EQ(files.size(), 7u) << "levels 1 to 7, the missing 002 included";

    // The reasons are fragments to be found anywhere in the report, while the full path is looked
    // for separately.
    const std::pair<int, std::string> expected[] = {
        { 2, "file not found or unreadable" },
        { 3, "file not found or unreadable (Too many levels of symbolic links)" },
        { 4, "not a regular file (a named pipe)" },
        { 5, "not a regular file (a directory)" },
        { 6, "file not found or unreadable" },
        { 7, "level: the file is for level 7, says 2" },
    };
    EXPECT_TRUE(levels::verifyLevelFile(files[0]).passed()) << levels::verifyLevelFile(files[0]).line();
    for (const auto& [level, reason] : expected) {
        const levels::LevelReport report = levels::verifyLevelFile(files[static_cast<std::size_t>(level - 1)]);
        EXPECT_FALSE(report.passed()) << level;
        EXPECT_EQ(report.level, level);
        const std::string name = (dir / fmt::format("{:03}.json", level)).string();
        EXPECT_NE(report.line().find(name + ": "), std::string::npos) << report.line();
        EXPECT_NE(report.line().find(reason), std::string::npos) << report.line();
    }

    testing::internal::CaptureStdout();
    const int status = levels::runLevelsCommand({ "verify", dir.path().string() });
    const std::string out = testing::internal::GetCapturedStdout();
    // Status 1 stands for levels that failed; a wrong use of the options gives 2, as the last test
    // here shows.
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("verified 7 levels: 1 pass, 6 fail"), std::string::npos) << out;
}

TEST(VerifyDirectory, AnArgumentThatIsNoLevelFileIsNamedWithWhatIsWrong)
{
    testsupport::ScratchDirectory dir;
    std::filesystem::create_symlink("loop.json", dir / "loop.json");
    std::filesystem::create_directory(dir / "empty");
    std::vector<std::string> problems;
    const auto files = levels::collectLevelFiles({ (dir / "loop.json").string(), (dir / "empty").string() }, problems);
    // A path named directly is kept as a file even if it cannot be read, and its fault appears in
    // its report. A directory without levels yields no file, so its fault goes into problems
    // instead.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(levels::verifyLevelFile(files[0]).line().find("Too many levels of symbolic links"), std::string::npos);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (dir / "empty").string() + ": holds no level files (NNN.json)");
}

// Levels proven on several threads come back as one thread gives them: the same reports in the files'
// order, each level's log lines just before its report, and the same lines in the same order.
TEST(VerifyDirectory, SeveralThreadsGiveWhatOneThreadGivesInOrder)
{
    testsupport::ScratchDirectory dir;
    const std::filesystem::path fixtures = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels";
    for (const char* name : { "001.json", "002.json", "003.json" })
        std::filesystem::copy_file(fixtures / name, dir / name);
    // The set mixes levels that load with a broken one, a missing one and a misnumbered one, so
    // the order is checked across failures too.
    std::ofstream(dir / "004.json") << "{ not json";
    std::filesystem::copy_file(fixtures / "001.json", dir / "006.json"); // 005 missing, 006 says it is level 1
    std::vector<std::string> problems;
    const auto files = levels::collectLevelFiles({ dir.path().string() }, problems);
    ASSERT_EQ(files.size(), 6u);

    struct Run {
        std::vector<std::string> reports;
        std::vector<std::string> log; // each report's line follows the lines its level logged
    };
    auto run = [&](int threads) {
        Run out;
        engine::CapturingLog log;
        // Lives outside the callback so that each report takes only the lines logged since the one
        // before. A line released too early or too late lands beside another report and makes the
        // logs differ.
        std::size_t seen = 0;
        levels::verifyLevelFiles(files, threads, [&](const levels::LevelReport& report) {
            for (; seen < log.lines().size(); ++seen) {
                // Each level's World notes the machine's clock at its first run, which moves between runs.
                const std::string& text = log.lines()[seen].text;
                if (text.rfind("Installation time recorded:", 0) != 0)
                    out.log.push_back(text);
            }
            out.reports.push_back(report.line());
            out.log.push_back("report: " + report.line());
        });
        return out;
    };
    const Run one = run(1);
    ASSERT_EQ(one.reports.size(), files.size());
    // Each report adds one entry to the log itself, so a larger count proves that captured lines
    // are there to compare.
    EXPECT_GT(one.log.size(), one.reports.size()) << "the levels log lines of their own";
    // With 16 threads there are more threads than the six files, so some have nothing to do.
    for (int threads : { 2, 4, 16 }) {
        const Run several = run(threads);
        EXPECT_EQ(several.reports, one.reports) << threads << " threads";
        EXPECT_EQ(several.log, one.log) << threads << " threads";
    }
}

// `verify --threads N` takes a whole number from 1 to 64; anything else is a usage error naming it.
TEST(VerifyDirectory, ThreadsOptionTakesOneToSixtyFour)
{
    const std::string level = (std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/levels/001.json").string();
    // The option may stand before or after the file. 0 and 65 lie just outside the range, and the
    // last case leaves the value out.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        { { "verify", level, "--threads", "3" }, 0 },
        { { "verify", "--threads", "1", level }, 0 },
        { { "verify", level, "--threads", "0" }, 2 },
        { { "verify", level, "--threads", "65" }, 2 },
        { { "verify", level, "--threads", "two" }, 2 },
        { { "verify", level, "--threads" }, 2 },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = levels::runLevelsCommand(c.arguments);
        // The text is not needed, but the call ends the capture; GoogleTest allows only one per
        // stream at a time, so the next round could not start its own. Both captures end before
        // the checks, so failure messages are printed normally.
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << fmt::format("{}", fmt::join(c.arguments, " "));
        if (c.status == 2) {
            EXPECT_NE(err.find("--threads"), std::string::npos) << err;
        }
    }
}

}
