// Level files: the shipped ones load; every kind of problem names the file, the field and what is wrong, and
// gives no layout.
#include "content/LevelLayout.h"

#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using json = nlohmann::json;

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

struct ErrorCase {
    const char* name;
    void (*change)(json&);
    const char* field;
    const char* message; // a part of the message
};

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
};

class LevelFileError : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(LevelFileError, NamesFileFieldAndProblem)
{
    const ErrorCase& c = GetParam();
    json level = validLevel();
    c.change(level);
    const int expected = c.field == std::string("timer.sceneSeconds") && level["level"] == 3 ? 3 : 7;
    const auto result = content::parseLevelLayout(level.dump(), "levels/007.json", expected);
    EXPECT_FALSE(result.ok());
    ASSERT_FALSE(result.errors.empty());
    bool found = false;
    for (const auto& error : result.errors) {
        EXPECT_EQ(error.file, "levels/007.json");
        if (error.field == c.field && error.message.find(c.message) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "first error: " << result.errors.front().field << ": " << result.errors.front().message;
}

INSTANTIATE_TEST_SUITE_P(LevelLayout, LevelFileError, ::testing::ValuesIn(kErrorCases), [](const auto& param) { return std::string(param.param.name); });

TEST(LevelLayout, ValidFileGivesItsLayout)
{
    const auto result = content::parseLevelLayout(validLevel().dump(), "levels/007.json", 7);
    ASSERT_TRUE(result.ok()) << result.errors.front().field << ": " << result.errors.front().message;
    const auto& layout = *result.layout;
    EXPECT_EQ(layout.level, 7);
    ASSERT_EQ(layout.spawners.size(), 1u);
    EXPECT_EQ(layout.spawners[0].colors.size(), 3u);
    EXPECT_EQ(layout.spawners[0].restPoint, glm::vec3(0, 0, 3));
    EXPECT_EQ(layout.locks, std::vector<int> { 2 });
    EXPECT_FLOAT_EQ(layout.timerTableSeconds, 60);
    EXPECT_FALSE(layout.sceneTimerSeconds.has_value());
}

TEST(LevelLayout, WrittenLayoutReadsBackTheSame)
{
    const auto first = content::parseLevelLayout(validLevel().dump(), "a.json", 7);
    ASSERT_TRUE(first.ok());
    const auto again = content::parseLevelLayout(content::writeLevelLayout(*first.layout), "b.json", 7);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(content::writeLevelLayout(*again.layout), content::writeLevelLayout(*first.layout));
}

TEST(LevelLayout, BrokenJsonAndMissingFileAreReportedAndLogged)
{
    const auto broken = content::parseLevelLayout("{ \"version\": 1, ", "levels/009.json", 9);
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_EQ(broken.errors[0].field, "");
    EXPECT_NE(broken.errors[0].message.find("not valid JSON"), std::string::npos);

    engine::CapturingLog log;
    const auto missing = content::loadLevelLayout(std::filesystem::temp_directory_path() / "coilix-no-such-dir", 12);
    EXPECT_FALSE(missing.ok());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].file.find("012.json"), std::string::npos);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
}

TEST(LevelLayout, ShippedLevelsLoad)
{
    for (int level = 1; level <= 3; ++level) {
        const auto result = content::loadLevelLayout(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level);
        EXPECT_TRUE(result.ok()) << "level " << level;
    }
}

}
