// The simulated players: a player's taps are its seed's alone, the players see only what a player sees, the
// model's plays match the shipped scene's tap for tap, and a small set of shipped levels measures within a
// stated band of the designed curve.
#include "levels/DifficultyCurve.h"
#include "levels/LevelFile.h"
#include "levels/ModelPlay.h"
#include "levels/PlayerModel.h"
#include "levels/Population.h"
#include "levels/ScenePlay.h"

#include "engine/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

using levels::bit;

content::LevelLayout shipped(int level)
{
    const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level));
    EXPECT_TRUE(read.ok()) << "shipped level " << level;
    return read.ok() ? read.file->layout : content::LevelLayout {};
}

levels::TableView someBoard()
{
    levels::TableView view;
    view.shown = { { 0, 2, 0 }, { 1, 3, 0 }, { 2, 2, bit(4) }, { 3, 5, 0 }, { 4, 1, 0 } };
    view.row[3] = 2;
    view.row[5] = 1;
    view.capacity = 6;
    return view;
}

TEST(PlayerModel, DecidesTheSameTapsForTheSameSeed)
{
    for (const levels::Skill& skill : levels::skillLevels()) {
        SCOPED_TRACE(skill.name);
        levels::PlayerModel a(skill, 77), b(skill, 77), other(skill, 78);
        std::vector<int> tapsA, tapsB, tapsOther;
        std::vector<double> thinkA, thinkB;
        for (int i = 0; i < 40; ++i) {
            tapsA.push_back(a.decide(someBoard()).value_or(-1));
            tapsB.push_back(b.decide(someBoard()).value_or(-1));
            tapsOther.push_back(other.decide(someBoard()).value_or(-1));
            thinkA.push_back(a.thinkTime());
            thinkB.push_back(b.thinkTime());
        }
        EXPECT_EQ(tapsA, tapsB);
        EXPECT_EQ(thinkA, thinkB);
        EXPECT_NE(thinkA, std::vector<double>(thinkA.size(), thinkA.front())) << "a human pace varies";
        // The planned tap is mostly the same on the same board; the mistakes make the other seed differ somewhere.
        EXPECT_TRUE(tapsA != tapsOther || skill.mistakeRate < 0.02);
    }
}

// It completes the Blue pair in the row, never taps the covered spring, and with no free spring waits.
TEST(PlayerModel, PrefersCompletingAColourAndTapsOnlyWhatIsFree)
{
    levels::Skill careful = levels::skillLevels().back();
    careful.mistakeRate = 0;
    levels::PlayerModel player(careful, 5);
    EXPECT_EQ(player.decide(someBoard()), 1);
    levels::Skill clumsy = careful;
    clumsy.mistakeRate = 1;
    levels::PlayerModel slip(clumsy, 5);
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(slip.decide(someBoard()), 2) << "the spring under another is never tapped";
    levels::TableView covered;
    covered.shown = { { 0, 2, bit(1) }, { 1, 3, bit(0) } };
    EXPECT_EQ(player.decide(covered), std::nullopt);
}

// Every player of every skill does on the model what it does in the shipped scene, tap for tap: the model's
// estimate is the scene's measure.
TEST(Population, TheModelPlaysAsTheSceneDoes)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    for (int level : { 12, 40 }) {
        SCOPED_TRACE(level);
        const content::LevelLayout layout = shipped(level);
        const levels::ProbeResult probe = levels::probeLayout(layout);
        ASSERT_TRUE(probe.playable());
        const levels::Puzzle puzzle = levels::puzzleFromLayout(layout, probe);
        for (std::size_t s = 0; s < levels::skillLevels().size(); ++s) {
            const levels::Skill& skill = levels::skillLevels()[s];
            levels::PlayerModel onModel(skill, 1000 + s), inScene(skill, 1000 + s);
            levels::AttemptOptions options;
            options.countdown = levels::countdownOf(layout);
            const levels::Attempt model = levels::playOnModel(puzzle, onModel, options);
            levels::SceneAttemptOptions scene;
            scene.attempt = options;
            const levels::Attempt game = levels::playInScene(layout, probe, inScene, scene);
            EXPECT_EQ(game.end, model.end) << skill.name << ": " << levels::attemptEndName(game.end) << " in the scene, "
                                           << levels::attemptEndName(model.end) << " on the model; " << game.problem;
            EXPECT_EQ(game.taps, model.taps) << skill.name;
        }
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
}

// A continue in the shipped scene is the game's a moment after the tap on its button: it counts once, and the
// player plays on after it. These players lose their first attempt at hard level 40.
TEST(Population, AContinueInTheSceneCountsOnceAndThePlayerPlaysOn)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const content::LevelLayout layout = shipped(40);
    const levels::ProbeResult probe = levels::probeLayout(layout);
    ASSERT_TRUE(probe.playable());
    const std::pair<std::size_t, std::uint64_t> players[] = { { 0, 1004 }, { 1, 1005 } };
    for (auto [skillIndex, seed] : players) {
        const levels::Skill& skill = levels::skillLevels()[skillIndex];
        SCOPED_TRACE(fmt::format("{} {}", skill.name, seed));
        levels::SceneAttemptOptions scene;
        scene.attempt.countdown = levels::countdownOf(layout);
        levels::PlayerModel once(skill, seed);
        const levels::Attempt stopped = levels::playInScene(layout, probe, once, scene);
        ASSERT_FALSE(stopped.won()) << "the fixture needs a first attempt that loses";
        scene.attempt.continues = 1;
        levels::PlayerModel again(skill, seed);
        const levels::Attempt continued = levels::playInScene(layout, probe, again, scene);
        EXPECT_EQ(continued.continuesUsed, 1) << continued.problem;
        EXPECT_EQ(continued.firstEnd, stopped.end);
        EXPECT_GT(continued.taps, stopped.taps) << "the player tapped on after the continue";
        EXPECT_GT(continued.seconds, stopped.seconds);
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
}

TEST(Population, MeasureRepeatsForItsSeed)
{
    const content::LevelLayout layout = shipped(30);
    const levels::ProbeResult probe = levels::probeLayout(layout);
    levels::PopulationOptions options { levels::PopulationOptions::Where::Model, 10 };
    const levels::LevelMeasure first = levels::measureLevel(layout, probe, options);
    const levels::LevelMeasure again = levels::measureLevel(layout, probe, options);
    EXPECT_EQ(first.line(), again.line());
    EXPECT_EQ(first.players, 40);
    options.seed += 1;
    EXPECT_NE(levels::measureLevel(layout, probe, options).line(), first.line()) << "another population plays otherwise";
}

// The stated band: 20 players (5 of each skill) in the shipped scene measure each of these shipped levels
// within 20 points of its target — an easy first level, a hard one, the breather after it, a plain one.
TEST(Population, SmallSetMeasuresWithinTheBandOfTheCurve)
{
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    levels::PopulationOptions options;
    options.playersPerSkill = 5;
    options.threads = 2;
    for (int level : { 3, 15, 16, 24 }) {
        SCOPED_TRACE(level);
        const content::LevelLayout layout = shipped(level);
        const levels::ProbeResult probe = levels::probeLayout(layout);
        const levels::LevelMeasure measure = levels::measureLevel(layout, probe, options);
        EXPECT_EQ(measure.broken, 0) << measure.problem;
        EXPECT_NEAR(measure.firstTryWinRate, levels::targetFirstTry(level), 0.20) << measure.line();
    }
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
}

}
