// A paid continue leaves the level winnable: in the shipped gameplay scene a level is lost for real (the bot
// fills the row through the pick), the loss panel's continue is tapped, and then the solver, reading the level
// as it stands, finds it solvable, and the certificate bot wins it by the solver's order.
#include "levels/CertificateBot.h"
#include "levels/LevelFile.h"
#include "levels/PuzzleRules.h"
#include "levels/SceneProbe.h"
#include "levels/ScenePuzzle.h"
#include "levels/Solver.h"

#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "game/economy/MoneySystem.h"
#include "game/level/GameManager.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

const std::filesystem::path kData = std::filesystem::path(COILIX_SOURCE_DIR) / "data";

// An order of taps the level allows that fills the row without a merge: a loss, as a hasty player makes it.
bool findLosingOrder(const levels::PuzzleRules& rules, const levels::PuzzleState& state, std::vector<int>& order)
{
    for (int tap : rules.allowedTaps(state)) {
        const int colour = rules.shownColour(state, tap);
        if (state.row[static_cast<std::size_t>(colour)] == 2)
            continue;
        const levels::TapResult result = rules.tap(state, tap);
        order.push_back(tap);
        if (result.outcome == levels::TapOutcome::Lost)
            return true;
        if (result.outcome == levels::TapOutcome::Continue && findLosingOrder(rules, result.next, order))
            return true;
        order.pop_back();
    }
    return false;
}

class ContinuedLevel : public ::testing::TestWithParam<int> {
protected:
    ContinuedLevel()
        : runner(world, 1.0f / 60.0f)
    {
        engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    }
    ~ContinuedLevel() override
    {
        world.shutdown();
        engine::Log::setMinimumLevel(engine::LogLevel::Info);
    }

    GameManager& arbiter() { return *world.find("GameManager")->getComponent<GameManager>(); }

    // Runs the bot frame by frame until `done`, at most `seconds` of game time; false when it got stuck.
    bool play(levels::CertificateBot& bot, const std::function<bool()>& done, double seconds)
    {
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames; ++frame) {
            runner.step();
            if (done())
                return true;
            if (bot.act() == levels::BotStep::Stuck) {
                ADD_FAILURE() << bot.problem();
                return false;
            }
        }
        ADD_FAILURE() << "not done within " << seconds << " s of game time";
        return false;
    }

    engine::World world;
    engine::HeadlessRunner runner;
};

TEST_P(ContinuedLevel, IsStillSolvableAndTheBotWinsItAfterTheContinue)
{
    const int level = GetParam();
    const auto file = levels::readLevelFile(content::levelFilePath(kData, level));
    ASSERT_TRUE(file.ok());
    const content::LevelLayout& layout = file.file->layout;
    const auto probe = levels::probeLayout(layout);
    ASSERT_TRUE(probe.ok()) << probe.problem;
    const levels::Puzzle puzzle = levels::puzzleFromLayout(layout, probe);
    const levels::PuzzleRules rules(puzzle);
    std::vector<int> losing;
    ASSERT_TRUE(findLosingOrder(rules, rules.start(), losing));

    content::storePlayerAtLevel(world.store(), level);
    content::registerGameScenes(world, content::gameSceneOptions(kData));
    ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
    runner.step();

    // Lost for real: the row fills and the game opens its loss panel.
    levels::CertificateBot hasty(runner, losing);
    ASSERT_TRUE(play(hasty, [&] { return arbiter().failedOnce && arbiter().Failed->activeInHierarchy(); }, 120));
    runner.stepSeconds(0.5);
    const float coins = world.find("MoneySystem")->getComponent<MoneySystem>()->Money;
    ASSERT_GE(coins, 100.0f) << "a first-run player can pay one continue";

    const auto tapped = runner.tapObject(*world.find("ContinueCoinsButton"));
    ASSERT_TRUE(tapped) << tapped.error();
    ASSERT_TRUE(runner.stepUntil([&] {
        return !arbiter().Failed->activeInHierarchy() && levels::CertificateBot::boardAtRest(world);
    }, 600));
    runner.stepSeconds(0.5);
    EXPECT_LT(world.find("MoneySystem")->getComponent<MoneySystem>()->Money, coins) << "the continue was paid";

    // The level as it stands now: every colour still in threes, and a winning order exists.
    const auto now = levels::puzzleOfScene(world, puzzle);
    ASSERT_TRUE(now) << now.error();
    EXPECT_TRUE(now->totalsAreTriples());
    EXPECT_EQ(now->springCount(), puzzle.springCount() - arbiter().Merged) << "every spring not yet merged is still to come";
    const levels::SolveResult solved = levels::Solver().solve(*now);
    ASSERT_EQ(solved.verdict, levels::Verdict::Solvable) << levels::verdictName(solved.verdict);

    levels::CertificateBot bot(runner, solved.certificate);
    ASSERT_TRUE(play(bot, [&] { return arbiter().won(); }, 240));
    EXPECT_EQ(arbiter().Merged, puzzle.springCount());
    EXPECT_EQ(arbiter().HowMuchToMerge, puzzle.springCount()) << "each spring of the level counted once";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContinuedLevel, ::testing::Values(10, 20, 57));

}
