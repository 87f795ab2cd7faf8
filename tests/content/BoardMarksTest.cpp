// What the board shows beside the springs: the tip of a level that brings a new kind of board (the first press
// closes it and still reaches the spring under the finger; a level without a tip has no card), and each
// spawner's count of the springs it still holds.
#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "content/MainGamePlayScene.h"
#include "game/menus/LevelTip.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringController.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiText.h"
#include "support/Succeeded.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds one-spawner levels in memory, loads the play scene with them and checks the board through
// objects looked up by name. The layout is filed in a level library under its own level number,
// and the stored player is put at that same number, which ties the two together. Each test has to
// open its level before it looks anything up, and waits for the spawner to settle before it taps a
// spring.
content::LevelLayout oneSpawner(int level, std::string tip)
{
    content::LevelLayout layout;
    layout.level = level;
    layout.timerTableSeconds = 60;
    layout.tip = std::move(tip);
    content::SpawnerLayout spawner;
    spawner.position = { 0, 0, -1 };
    spawner.restPoint = { 0, 0, 3.5f };
    // One colour per spring: three are given and one is out on the board, so the count starts at 3
    // - 1 = 2.
    spawner.colors = { ColorOption::Red, ColorOption::Red, ColorOption::Red };
    layout.spawners.push_back(spawner);
    return layout;
}

class BoardMarks : public ::testing::Test {
protected:
    void open(const content::LevelLayout& layout)
    {
        auto library = std::make_shared<content::LevelLibrary>();
        library->setLayout(layout.level, layout);
        content::GameSceneOptions options;
        options.levels = library;
        content::storePlayerAtLevel(world.store(), layout.level);
        content::registerGameScenes(world, options);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(testing_support::succeeded(world.loadScene(content::kMainGamePlayScene)));
        runner.step(2);
    }

    engine::World world;
    // Refers to world, so it must be declared after it: members are built in this order and
    // destroyed in reverse.
    engine::HeadlessRunner runner { world };
    engine::CapturingLog log;
};

TEST_F(BoardMarks, ShowsAtTheStartAndTheFirstPressBothClosesItAndTaps)
{
    open(oneSpawner(12, "A long spring lies over three: clear it first."));
    engine::GameObject* card = world.find("LevelTipCard");
    ASSERT_NE(card, nullptr) << "shown as the level starts";
    // Nothing is pressed during this wait, so the tap below is the first press the card gets.
    ASSERT_TRUE(runner.stepUntil([&] { return !world.find("SpringSpawner1")->getComponent<SpawnSpring>()->spawned(); }, 120));
    SpawnSpring* spawner = world.find("SpringSpawner1")->getComponent<SpawnSpring>();
    // Taken before the tap, so the last check looks at the spring that was pressed, whatever the
    // spawner holds by then.
    engine::GameObject* spring = spawner->spring();
    ASSERT_TRUE(testing_support::succeeded(runner.tapObject(*spring)));
    runner.step();
    EXPECT_EQ(world.find("LevelTipCard"), nullptr);
    EXPECT_TRUE(spring->getComponent<SpringController>()->mainPosition1()) << "the press went on to the spring";
}

TEST_F(BoardMarks, ALevelWithoutATipHasNoCard)
{
    open(oneSpawner(12, ""));
    EXPECT_EQ(world.find("LevelTipCard"), nullptr);
    EXPECT_EQ(world.find("LevelTip"), nullptr);
}

}

namespace {

TEST_F(BoardMarks, EachSpawnerShowsHowManySpringsItStillHolds)
{
    open(oneSpawner(12, ""));
    engine::GameObject* badge = world.find("SpringCount1");
    ASSERT_NE(badge, nullptr);
    engine::UiText* count = badge->transform().find("Count")->gameObject().getComponent<engine::UiText>();
    EXPECT_EQ(count->text, "2") << "three springs, one of them shown";
    SpawnSpring* spawner = world.find("SpringSpawner1")->getComponent<SpawnSpring>();
    ASSERT_TRUE(runner.stepUntil([&] { return !spawner->spawned(); }, 120));
    ASSERT_TRUE(testing_support::succeeded(runner.tapObject(*spawner->spring())));
    // The text is read afresh on each step, for at most 60 steps, until the count falls from 2 to
    // 1.
    ASSERT_TRUE(runner.stepUntil([&] { return count->text == "1"; }, 60)) << "the next spring came out";
}

}
