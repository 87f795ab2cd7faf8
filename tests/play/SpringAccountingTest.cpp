// The spring-accounting check against a game broken on purpose: a level 1 in the shipped scene
// (tests/fixtures/accounting/levels/001.json, a former shipped level 1), its certificate tapped every 0.8 s
// through the pick, and one fault made in the middle of play, at the frame the
// first merge starts. Each break must stop the run with its own breach; the same play without it has none.
#include "support/ShippedGame.h"
#include "support/SpawnSpringTestAccess.h"
#include "support/SpringControllerTestAccess.h"

#include "content/GameScenes.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"
#include "levels/LevelFile.h"
#include "content/LevelLayout.h"
#include "levels/SceneProbe.h"
#include "levels/PuzzleRules.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kLevels = std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures/accounting";

// Level 1: spawner 1 holds Purple, Purple; spawner 2 Purple, Purple, Purple, Green, Green; spawner 3 Purple,
// Green (in the order they come out).
const std::vector<int> kLevelOne { 1, 2, 3, 2, 2, 1, 2, 2, 3 };

std::vector<Slot*> mergingSlots(engine::World& world)
{
    std::vector<Slot*> slots;
    for (int k = 1; k <= 6; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (slot && slot->merginNow)
            slots.push_back(slot);
    }
    return slots;
}

SpringController* springIn(Slot& slot)
{
    return slot.whoUsingIt ? slot.whoUsingIt->getComponent<SpringController>() : nullptr;
}

struct BreakCase {
    const char* name;
    // Done once, in the frame after the first merge has marked its slots.
    std::function<void(engine::World&, GameManager&)> breakIt;
    const char* breach;
};

const BreakCase kBreaks[] = {
    { "a merge that clears a spring behind its back",
        [](engine::World& world, GameManager&) { world.destroy(springIn(*mergingSlots(world).back())->gameObject()); },
        "1 Purple spring merged in one frame: merges clear three at a time" },
    { "a merge that counts one spring short",
        [](engine::World&, GameManager& manager) { manager.Merged -= 1; },
        "the game counts -1 springs cleared, but 0 were merged or knocked off" },
    { "a merge that forgets a slot",
        [](engine::World& world, GameManager&) { SpringControllerTestAccess::forgetAimedPlace(*springIn(*mergingSlots(world).front())); },
        "\"MainPosition1\" is held by the Purple spring of spawner 1, which is bound elsewhere" },
    { "a spring that never comes out of its spawner",
        [](engine::World& world, GameManager&) {
            SpawnSpring* spawner = world.find("SpringSpawner2")->getComponent<SpawnSpring>();
            SpawnSpringTestAccess::forgetNextColor(*spawner);
        },
        "5 of 6 Purple springs are accounted for" },
    { "a win called with springs still to clear",
        [](engine::World&, GameManager& manager) { manager.CallWin(); },
        "the level was won with 2 Green springs to come, 1 Green spring on the board, 1 Purple spring to come" },
    { "a loss called with room in the row",
        [](engine::World&, GameManager& manager) { manager.CallLoose(); },
        "the level was lost with the row at 0 of 6 (a merge runs) and the time not up" },
};

class BrokenMerge : public ::testing::TestWithParam<BreakCase> { };

TEST_P(BrokenMerge, StopsTheRunWithTheBreach)
{
    const BreakCase& c = GetParam();
    testsupport::ShippedGame game;
    game.failOnBreach = false;
    game.gameData = kLevels;
    game.prepareAtLevel(1);
    game.open(content::kMainGamePlayScene);
    GameManager* manager = game.placed<GameManager>("GameManager");
    ASSERT_NE(manager, nullptr);
    play::PacedOrder order(game.runner(), kLevelOne);
    for (int frame = 0; frame < 60 * 30 && mergingSlots(game.world()).empty(); ++frame)
        order.step();
    ASSERT_FALSE(mergingSlots(game.world()).empty()) << "no merge started";
    ASSERT_FALSE(game.accounting().breached()) << game.accounting().breach().report();
    c.breakIt(game.world(), *manager);
    order.run(60 * 60);
    game.step(60 * 5);
    ASSERT_TRUE(game.accounting().breached()) << c.name << ": the check did not see it";
    const play::Breach& breach = game.accounting().breach();
    EXPECT_NE(breach.what.find(c.breach), std::string::npos) << c.name << ":\n" << breach.report();
    EXPECT_EQ(breach.level, 1);
    EXPECT_EQ(breach.seed, 1u);
    EXPECT_FALSE(breach.timeline.empty());
    const std::string report = breach.report();
    EXPECT_NE(report.find("of level 1 (layout 1, seed 1)"), std::string::npos) << report;
    EXPECT_NE(report.find("the Purple spring of spawner 1 tapped: flies to MainPosition1"), std::string::npos) << report;
    EXPECT_TRUE(game.world().quitRequested()) << "a breach stops the run";
}

INSTANTIATE_TEST_SUITE_P(SpringAccounting, BrokenMerge, ::testing::ValuesIn(kBreaks), [](const auto& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The same play without a break: every frame adds up, and the level ends with every spring merged.
TEST(SpringAccounting, AnUnbrokenPlayAddsUpToTheEnd)
{
    testsupport::ShippedGame game;
    game.gameData = kLevels;
    game.prepareAtLevel(1);
    game.open(content::kMainGamePlayScene);
    play::PacedOrder order(game.runner(), kLevelOne);
    ASSERT_EQ(order.run(60 * 60), play::PaceStep::Finished) << order.problem();
    GameManager* manager = game.placed<GameManager>("GameManager");
    ASSERT_TRUE(game.runner().stepUntil([&] { return manager->won(); }, 60 * 5));
    ASSERT_FALSE(game.accounting().breached());
    EXPECT_EQ(game.accounting().levelsChecked(), 1);
    const auto counts = game.accounting().counts();
    ASSERT_EQ(counts.size(), 2u);
    for (const auto& [colour, c] : counts) {
        EXPECT_EQ(c.left(), 0) << colour;
        EXPECT_EQ(c.at[static_cast<int>(play::SpringPlace::Merged)], c.total) << colour;
    }
    EXPECT_EQ(counts.at("Purple").total, 6);
    EXPECT_EQ(counts.at("Green").total, 3);
}

}

namespace {

// A shipped level whose board shows at the start three springs of one colour free to tap, and one more of that
// colour once they are taken: the taps (1-based) of the three.
struct TrioThenMore {
    int level { 0 };
    std::vector<int> trio;
};

TrioThenMore findTrioThenMore()
{
    // From level 40 on, where every booster is unlocked.
    for (int level = 40; level <= content::kOwnLayoutCount; ++level) {
        const auto read = levels::readLevelFile(content::levelFilePath(std::filesystem::path(COILIX_SOURCE_DIR) / "data", level));
        if (!read.ok())
            continue;
        const auto probe = levels::probeLayout(read.file->layout);
        if (!probe.ok())
            continue;
        const levels::PuzzleRules rules(levels::puzzleFromLayout(read.file->layout, probe));
        const levels::PuzzleState start = rules.start();
        for (int first : rules.allowedTaps(start)) {
            const int colour = rules.shownColour(start, first);
            levels::PuzzleState state = start;
            std::vector<int> trio;
            for (int tap : rules.allowedTaps(start)) {
                if (trio.size() < 3 && rules.shownColour(start, tap) == colour && rules.canTap(state, tap)) {
                    state = rules.tap(state, tap).next;
                    trio.push_back(tap + 1);
                }
            }
            if (trio.size() < 3)
                continue;
            for (int more : rules.allowedTaps(state)) {
                if (rules.shownColour(state, more) == colour)
                    return { level, trio };
            }
        }
    }
    return {};
}

// The punch taken on a colour whose trio is merging: the trio flies to the punch and is counted there once;
// the merge that was under way finds its springs gone and clears nothing more.
TEST(SpringAccounting, APunchOnAColourWhileItsTrioMergesCountsEachSpringOnce)
{
    const TrioThenMore found = findTrioThenMore();
    ASSERT_NE(found.level, 0) << "a shipped level starts with a trio free to tap and more of its colour";
    SCOPED_TRACE("level " + std::to_string(found.level));
    testsupport::ShippedGame game;
    game.prepareAtLevel(found.level);
    game.open(content::kMainGamePlayScene);
    play::PacedOrder order(game.runner(), found.trio);
    ASSERT_EQ(order.run(60 * 10), play::PaceStep::Finished) << order.problem();
    game.runner().stepUntil([&] { return !mergingSlots(game.world()).empty(); }, 60 * 5);
    ASSERT_FALSE(mergingSlots(game.world()).empty()) << "the trio merges";
    const std::string colour = play::rowColours(game.world()).front();
    game.tap("SkillsBar/Punch/PunchHave/Use");
    int more = 0;
    for (int number = 1; number <= 8 && more == 0; ++number) {
        const play::SpawnerView view = play::viewSpawner(game.world(), number);
        if (view.colour == colour && view.state == play::SpawnerState::Ready)
            more = number;
    }
    ASSERT_NE(more, 0) << "a " << colour << " spring shows on the board";
    auto punched = play::tapSpawner(game.runner(), more);
    ASSERT_TRUE(punched) << punched.error();
    game.stepSeconds(2);
    ASSERT_FALSE(game.accounting().breached());
    const auto counts = game.accounting().counts();
    EXPECT_EQ(counts.at(colour).at[static_cast<int>(play::SpringPlace::KnockedOff)], counts.at(colour).total);
    EXPECT_EQ(counts.at(colour).at[static_cast<int>(play::SpringPlace::Merged)], 0);
    // The game's cleared count agrees with the springs knocked off (the check's books): nothing counted twice.
    EXPECT_EQ(counts.at(colour).left(), 0);
}

}
