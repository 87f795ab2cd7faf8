// Level files: the shipped ones load; every kind of problem names the file, the field and what is wrong, and
// gives no layout.
#include "content/LevelJson.h"
#include "content/LevelLayout.h"
#include "content/LevelTemplates.h"
#include "game/level/GamePlayLevels.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/ScratchDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

namespace {

using json = nlohmann::json;

// The base document that the cases below damage one rule at a time, parsed afresh on each call so
// that no case sees another's changes. Its values fit together: three Reds make a multiple of 3,
// yaw 0 faces the rest point 3 units ahead on z, and a level above 5 gives tableSeconds but no
// sceneSeconds. Change one of these and cases that expect a single problem may meet others as
// well.
json validLevel()
{
    return json::parse(R"({
      "version": 1, "level": 7,
      "timer": { "tableSeconds": 60 },
      "spawners": [
        { "position": [0, 0, 0], "yaw": 0, "restPoint": [0, 0, 3], "HowMuchSprings": 3,
          "SpringColors1": "Red", "SpringColors2": "Red", "SpringColors3": "Red" }
      ],
      "locks": [ { "slot": 2 } ]
    })");
}

// One way to spoil the valid level and the error it must give. The change is a plain function
// pointer, so the lambdas in the table can't capture anything.
struct ErrorCase {
    const char* name;
    void (*change)(json&);
    // Compared in full, with list indexes counted from 0: the second lock is locks[1].
    const char* field;
    const char* message; // a part of the message
};

// Several rows sit just past a limit: 13 spawners where 12 are allowed, 11 springs for 10, a tip
// of 141 characters for 140. A fourth Red breaks the multiple of 3, and that error is expected on
// the whole spawners list, since it belongs to no single entry. ColourBeyondCount and
// ColourNumberEleven differ on purpose: number 4 is a known field that the count of 3 excludes,
// while number 11 is no field at all.
const ErrorCase kErrorCases[] = {
    { "WrongVersion", [](json& j) { j["version"] = 2; }, "version", "reads version 1" },
    { "MissingVersion", [](json& j) { j.erase("version"); }, "version", "missing" },
    { "LevelOfAnotherFile", [](json& j) { j["level"] = 8; }, "level", "for level 7" },
    { "UnknownTopField", [](json& j) { j["spawner"] = json::array(); }, "spawner", "unknown field" },
    { "NoSpawners", [](json& j) { j["spawners"] = json::array(); }, "spawners", "1 to 12" },
    { "ThirteenSpawners", [](json& j) { j["spawners"] = json::array(); for (int i = 0; i < 13; ++i) j["spawners"].push_back(validLevel()["spawners"][0]); }, "spawners", "1 to 12" },
    { "TooManySprings", [](json& j) { j["spawners"][0]["HowMuchSprings"] = 11; }, "spawners[0].HowMuchSprings", "between 1 and 10" },
    { "CountNotANumber", [](json& j) { j["spawners"][0]["HowMuchSprings"] = "3"; }, "spawners[0].HowMuchSprings", "whole number" },
    { "MissingColour", [](json& j) { j["spawners"][0].erase("SpringColors2"); }, "spawners[0].SpringColors2", "missing" },
    { "ColourInWrongCase", [](json& j) { j["spawners"][0]["SpringColors3"] = "red"; }, "spawners[0].SpringColors3", "colour name" },
    { "ColourBeyondCount", [](json& j) { j["spawners"][0]["SpringColors4"] = "Red"; }, "spawners[0].SpringColors4", "HowMuchSprings is 3" },
    { "ColourNumberEleven", [](json& j) { j["spawners"][0]["SpringColors11"] = "Red"; }, "spawners[0].SpringColors11", "unknown field" },
    { "PositionOffTheField", [](json& j) { j["spawners"][0]["position"] = { 0, 0, -5.5 }; }, "spawners[0].position", "outside the play field" },
    { "PositionNotAPoint", [](json& j) { j["spawners"][0]["position"] = { 0, 0 }; }, "spawners[0].position", "[x, y, z]" },
    { "RestPointOnTheSpawner", [](json& j) { j["spawners"][0]["restPoint"] = { 0.2, 0, 0.2 }; }, "spawners[0].restPoint", "1 to 8 units" },
    { "YawNotFacingTheRestPoint", [](json& j) { j["spawners"][0]["yaw"] = 90; }, "spawners[0].yaw", "must face the rest point: 0 degrees" },
    { "MissingYaw", [](json& j) { j["spawners"][0].erase("yaw"); }, "spawners[0].yaw", "missing" },
    { "ColourNotInThrees", [](json& j) { j["spawners"][0]["HowMuchSprings"] = 4; j["spawners"][0]["SpringColors4"] = "Red"; }, "spawners", "multiple of 3" },
    { "LockOnSeventhSlot", [](json& j) { j["locks"][0]["slot"] = 7; }, "locks[0].slot", "between 1 and 6" },
    { "LockTwice", [](json& j) { j["locks"].push_back({ { "slot", 2 } }); }, "locks[1].slot", "locked twice" },
    { "FourLocks", [](json& j) { j["locks"] = json::parse(R"([{"slot":1},{"slot":3},{"slot":4},{"slot":5}])"); }, "locks", "at most 3" },
    { "ZeroTimeFromLevelSix", [](json& j) { j["timer"]["tableSeconds"] = 0; }, "timer.tableSeconds", "between 1 and 3600" },
    { "SceneTimeOnLevelSeven", [](json& j) { j["timer"]["sceneSeconds"] = 30; }, "timer.sceneSeconds", "levels 1 to 5" },
    { "SceneTimeMissingOnLevelThree", [](json& j) { j["level"] = 3; }, "timer.sceneSeconds", "missing" },
    { "NegativeTime", [](json& j) { j["timer"]["tableSeconds"] = -5; }, "timer.tableSeconds", "between" },
    { "TipNotAText", [](json& j) { j["tip"] = 3; }, "tip", "expected a text, is 3" },
    { "TipEmpty", [](json& j) { j["tip"] = ""; }, "tip", "1 to 140 characters, has 0" },
    { "TipTooLong", [](json& j) { j["tip"] = std::string(141, 'a'); }, "tip", "1 to 140 characters, has 141" },
    { "TipWithALineBreak", [](json& j) { j["tip"] = "Two\nlines"; }, "tip", "control character" },
};

// Runs once for each row of the table, so a failure shows which rule was broken.
class LevelFileError : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(LevelFileError, NamesFileFieldAndProblem)
{
    const ErrorCase& c = GetParam();
    json level = validLevel();
    c.change(level);
    // The level number the parser is told to expect. It is 3 only for the row that turns the
    // document into level 3 to ask for a scene time. LevelOfAnotherFile must stay at 7, because
    // its error is the mismatch between 8 in the document and 7 expected. SceneTimeOnLevelSeven
    // names the same field but keeps level 7, hence the second condition.
    const int expected = c.field == std::string("timer.sceneSeconds") && level["level"] == 3 ? 3 : 7;
    const auto result = content::parseLevelLayout(level.dump(), "levels/007.json", expected);
    EXPECT_FALSE(result.ok());
    // An assertion that ends the test, because the failure text further down calls front(), which
    // is undefined on an empty list.
    ASSERT_FALSE(result.errors.empty());
    // One change may break more than one rule, so the expected error may stand anywhere in the
    // list. The file name, however, is checked on every error.
    bool found = false;
    for (const auto& error : result.errors) {
        EXPECT_EQ(error.file, "levels/007.json");
        if (error.field == c.field && error.message.find(c.message) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "first error: " << result.errors.front().field << ": " << result.errors.front().message;
}

// The row's name becomes the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs each name to be unique, which binds new rows too.
INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelFileError, ::testing::ValuesIn(kErrorCases), [](const auto& param) { return std::string(param.param.name); });

TEST(LevelLayout, ValidFileGivesItsLayout)
{
    const auto result = content::parseLevelLayout(validLevel().dump(), "levels/007.json", 7);
    // Stops here on failure, since the layout is dereferenced next. The text after << is evaluated
    // only when the assertion fails, so front() isn't called on the empty error list of a good
    // result.
    ASSERT_TRUE(result.ok()) << result.errors.front().field << ": " << result.errors.front().message;
    const auto& layout = *result.layout;
    EXPECT_EQ(layout.level, 7);
    ASSERT_EQ(layout.spawners.size(), 1u);
    EXPECT_EQ(layout.spawners[0].colors.size(), 3u);
    EXPECT_EQ(layout.spawners[0].restPoint, glm::vec3(0, 0, 3));
    EXPECT_EQ(layout.locks, std::vector<int> { 2 });
    EXPECT_FLOAT_EQ(layout.timerTableSeconds, 60);
    // An absent scene time has to stay absent and not turn into 0, so a reader can tell the two
    // apart.
    EXPECT_FALSE(layout.sceneTimerSeconds.has_value());
}

// The limit counts characters, not bytes: a tip of accented letters may be twice as long in bytes.
TEST(LevelLayout, TipReadsBackAndCountsCharacters)
{
    json level = validLevel();
    std::string tip;
    // Each letter is one character but two bytes in UTF-8. With a limit of 140 the tip is 280
    // bytes long, and a check on size() would refuse it.
    for (int i = 0; i < content::kMaxTipCharacters; ++i)
        tip += "\u00e9";
    level["tip"] = tip;
    const auto result = content::parseLevelLayout(level.dump(), "levels/007.json", 7);
    ASSERT_TRUE(result.ok()) << result.errors.front().field << ": " << result.errors.front().message;
    EXPECT_EQ(result.layout->tip, tip);
    // The second pass goes through the writer, so the accented letters must survive being written
    // as JSON and parsed again.
    const auto again = content::parseLevelLayout(content::writeLevelLayout(*result.layout), "again.json", 7);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.layout->tip, tip);
}

// Compares the two written texts rather than the layouts field by field: reading back what was
// written and writing it again must change nothing.
TEST(LevelLayout, WrittenLayoutReadsBackTheSame)
{
    const auto first = content::parseLevelLayout(validLevel().dump(), "a.json", 7);
    ASSERT_TRUE(first.ok());
    const auto again = content::parseLevelLayout(content::writeLevelLayout(*first.layout), "b.json", 7);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(content::writeLevelLayout(*again.layout), content::writeLevelLayout(*first.layout));
}

// The first half gives the parser a text that ends after a comma. No field can be blamed for that,
// so the field is empty and exactly one error comes back. The second half goes through the loader,
// which builds the file name from the level number padded to three digits: 12 becomes 012.json.
TEST(LevelLayout, BrokenJsonAndMissingFileAreReportedAndLogged)
{
    const auto broken = content::parseLevelLayout("{ \"version\": 1, ", "levels/009.json", 9);
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_EQ(broken.errors[0].field, "");
    EXPECT_NE(broken.errors[0].message.find("not valid JSON"), std::string::npos);

    // Created after the parse above, so the single logged error counted below comes from the load.
    engine::CapturingLog log;
    const auto missing = content::loadLevelLayout(std::filesystem::temp_directory_path() / "coilix-no-such-dir", 12);
    EXPECT_FALSE(missing.ok());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].file.find("012.json"), std::string::npos);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
}

TEST(LevelLayout, ShippedLevelsLoad)
{
    // Reads the real data directory of the source tree, whose path the build has to supply as a
    // macro.
    for (int level = 1; level <= 3; ++level) {
        const auto result = content::loadLevelLayout(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level);
        EXPECT_TRUE(result.ok()) << "level " << level;
    }
}


// Texts a hostile or careless editor could hand the loader: each is refused with the limit or the problem it
// hit named, and none may throw, overflow the stack or take long.
struct HostileText {
    const char* name;
    // A function and not a string, so the very large texts are built only when their own test
    // runs.
    std::string (*text)();
    const char* message; // a part of the one error
};

// dump() writes no spaces and, with the library's default object type, sorts the keys. The table
// relies on this: it finds pieces such as "level":7 by exact text and replaces a fixed number of
// characters, 9 in that case.
std::string validText()
{
    return validLevel().dump();
}

// Inserts straight after the opening brace, so "seed": 1e400 gives {"seed": 1e400,"level":7 and so
// on. The work is done on text because a json object can't hold the same key twice or a number
// that overflows. The added comma is valid only because the document already has fields.
std::string withTopField(const std::string& field)
{
    std::string text = validText();
    text.insert(1, field + ",");
    return text;
}

// 1e400 is beyond a double, so parsing itself fails, even in a field nobody reads. 1e300 fits a
// double but not a float, so the play field check must catch it. In TooLarge the filler alone is
// as long as the limit and the rest of the document takes it over. In
// LongTextIsCutBetweenCharacters, 39 Rs put the first two-byte letter at bytes 40 and 41, and the
// expected quote ends before it, with no half character left.
const HostileText kHostileTexts[] = {
    { "NumberOutOfRangeInAnIgnoredField", [] { return withTopField("\"seed\": 1e400"); }, "number overflow parsing '1e400'" },
    { "NumberOutOfRangeInAPoint", [] { return withTopField("\"difficulty\": [-1e999]"); }, "number overflow" },
    { "HugeWholeNumberLevel", [] { std::string t = validText(); t.replace(t.find("\"level\":7"), 9, "\"level\":18446744073709551615"); return t; }, "between 1 and 100000, is 18446744073709551615" },
    { "CoordinateBeyondAFloat", [] { std::string t = validText(); t.replace(t.find("[0,0,3]"), 7, "[0,0,1e300]"); return t; }, "outside the play field" },
    { "NestedTooDeep", [] { return withTopField("\"difficulty\": " + std::string(100'000, '[') + std::string(100'000, ']')); }, "nested deeper than 16 levels (the limit for a level file)" },
    { "KeyGivenTwice", [] { return withTopField("\"level\": 7"); }, "level: key given twice" },
    { "KeyGivenTwiceInASpawner", [] { std::string t = validText(); t.replace(t.find("\"yaw\":0"), 7, "\"yaw\":0,\"yaw\":1"); return t; }, "spawners[0].yaw: key given twice" },
    { "TooManyKeys", [] { std::string keys; for (int i = 0; i < 3000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0"; return withTopField(keys); }, "more than 2000 keys" },
    { "TooLarge", [] { return withTopField("\"difficulty\": \"" + std::string(content::kMaxLevelFileBytes, 'x') + "\""); }, "larger than 1048576 bytes" },
    { "LongTextIsQuotedShort", [] { std::string t = validText(); t.replace(t.find("\"Red\""), 5, "\"" + std::string(5000, 'R') + "\""); return t; }, "RRRRRRRR...\"" },
    { "LongTextIsCutBetweenCharacters", [] { std::string t = validText(); t.replace(t.find("\"Red\""), 5, "\"" + std::string(39, 'R') + "\u00e9\u00e9\""); return t; }, "\"RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR...\"" },
    { "StructureIsNotQuoted", [] { std::string t = validText(); t.replace(t.find("\"Red\""), 5, "[[[[1]]]]"); return t; }, "is an array" },
};

class LevelHostileText : public ::testing::TestWithParam<HostileText> { };

// Stricter than the field test above: the expected problem must be in the first error, not just
// somewhere in the list.
TEST_P(LevelHostileText, IsRefusedWithTheProblemNamed)
{
    const HostileText& c = GetParam();
    const std::string text = c.text();
    const auto result = content::parseLevelLayout(text, "levels/007.json", 7);
    EXPECT_FALSE(result.ok());
    ASSERT_FALSE(result.errors.empty());
    const auto& error = result.errors.front();
    EXPECT_EQ(error.file, "levels/007.json");
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.field << ": " << error.message;
    // Bounds the whole message, so a value of 5000 letters can't be copied into it in full.
    EXPECT_LT(error.message.size(), 300u) << "an error quotes a value short";
}

INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelHostileText, ::testing::ValuesIn(kHostileTexts), [](const auto& param) { return std::string(param.param.name); });

// What stands at a level's path may be anything: only a regular file within the size limit is read at all.
TEST(LevelLayout, PathsThatAreNotSmallRegularFilesAreRefusedUnread)
{
    testsupport::ScratchDirectory dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // Opening a pipe that has no writer blocks, so the kind of file must be found out before it is
    // opened.
    ASSERT_EQ(::mkfifo((dir.path() / "levels" / "001.json").c_str(), 0600), 0) << "a pipe would block a reader for ever";
    std::filesystem::create_directory(dir.path() / "levels" / "002.json");
    // One byte over the limit. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes the file before the loader looks at it.
    std::ofstream(dir.path() / "levels" / "003.json") << std::string(content::kMaxLevelFileBytes + 1, ' ');

    const std::pair<int, const char*> cases[] = { { 1, "not a regular file" }, { 2, "not a regular file" }, { 3, "larger than 1048576 bytes" } };
    for (const auto& [level, message] : cases) {
        // A new log for each path, so the count of one below belongs to this load alone.
        engine::CapturingLog log;
        const auto result = content::loadLevelLayout(dir.path(), level);
        ASSERT_EQ(result.errors.size(), 1u) << level;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the expected words.
        EXPECT_EQ(result.errors[0].message.rfind(message, 0), 0u) << result.errors[0].message;
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    }
}

// One broken file costs its own level only: the others still become templates.
TEST(LevelLayout, OneBadFileLeavesEveryOtherLevelPlayable)
{
    testsupport::ScratchDirectory dir;
    std::filesystem::create_directories(dir.path() / "levels");
    const std::filesystem::path shipped = std::filesystem::path(COILIX_SOURCE_DIR) / "data" / "levels";
    for (const char* name : { "001.json", "002.json", "003.json" })
        std::filesystem::copy_file(shipped / name, dir.path() / "levels" / name);
    // Replaces the good copy of level 2 with a document whose number overflows, leaving its
    // neighbours on both sides intact.
    std::ofstream(dir.path() / "levels" / "002.json", std::ios::trunc) << "{\"version\": 1e400}";

    engine::World world;
    auto& object = world.createObject("Levels");
    auto& levels = object.addComponent<GamePlayLevels>();
    content::fillLevelTemplates(levels, std::make_shared<content::Board>(), content::LevelLibrary(dir.path()));
    // The lists count from 0 and levels from 1, so level 2 is entry 1.
    EXPECT_TRUE((*levels.Levels)[0]);
    EXPECT_FALSE((*levels.Levels)[1]);
    EXPECT_TRUE((*levels.Levels)[2]);
    // The stored problem joins file name and message. No field stands between them, because a
    // parse failure has none.
    EXPECT_NE((*levels.LevelProblems)[1].find("002.json: not valid JSON: number overflow parsing '1e400'"), std::string::npos) << (*levels.LevelProblems)[1];
}


// Read ahead on a worker or file by file, a library gives the same entries: each good file's layout, each bad
// one's problem; a layout given with setLayout stands over its file either way.
TEST(LevelLayout, ReadingAheadGivesTheSameEntriesAndKeepsGivenLayouts)
{
    testsupport::ScratchDirectory dir;
    std::filesystem::create_directories(dir.path() / "levels");
    const std::filesystem::path shipped = std::filesystem::path(COILIX_SOURCE_DIR) / "data" / "levels";
    for (const char* name : { "001.json", "002.json", "003.json" })
        std::filesystem::copy_file(shipped / name, dir.path() / "levels" / name);
    // Level 2 becomes an object that is never closed, which gives the comparison a bad file as
    // well as good ones.
    std::ofstream(dir.path() / "levels" / "002.json", std::ios::trunc) << "{";

    content::LevelLibrary plain(dir.path());
    content::LevelLibrary ahead(dir.path());
    // Starts from level 1's layout and changes the locks, which serve as the mark to recognise it
    // by at the end.
    content::LevelLayout given = plain.entry(1).value();
    given.locks = { 6 };
    // Given before the read ahead starts, so prefetch has to leave level 3 alone although a good
    // 003.json is there.
    ahead.setLayout(3, given);
    ahead.prefetch();
    // Covers a good file, a broken one and two levels without a file. Level 3 is left out because
    // the two libraries should differ there. The entries are asked for right after prefetch, with
    // no wait in the test.
    for (int level : { 1, 2, 4, 100 }) {
        SCOPED_TRACE(level);
        const auto& a = ahead.entry(level);
        const auto& b = plain.entry(level);
        ASSERT_EQ(a.ok(), b.ok());
        if (a.ok())
            EXPECT_EQ(content::writeLevelLayout(*a), content::writeLevelLayout(*b));
        else
            EXPECT_EQ(a.error(), b.error());
    }
    ASSERT_TRUE(ahead.entry(3).ok());
    EXPECT_EQ(ahead.entry(3)->locks, std::vector<int> { 6 }) << "the given layout, not the file";
}

}
