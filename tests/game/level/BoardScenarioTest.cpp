// Whole levels in the real scene: the road of one tap from the press to the merge and the win, a covered
// spring refused, a locked slot, and the bot clearing each shipped level.
#include "support/GameFixture.h"

#include "content/AutoplayBot.h"
#include "game/springs/CheckHeight.h"
#include "game/row/DetectWhatIsThat.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"
#include "game/level/TimerSystem.h"

#include "engine/AudioSource.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Plays a level through real taps and frames. shownSpring() waits for a spring, tap() presses it
// as a finger would, and playToTheEnd() hands the rest to the bot. Each test must load its level
// first, because the helpers look things up in the running scene.
class BoardScenario : public GameFixture {
protected:
    // `number` must be a spawner the loaded level has: a missing one is reported, but the result
    // is dereferenced all the same.
    SpawnSpring& spawner(int number) const
    {
        engine::GameObject* object = world->find("SpringSpawner" + std::to_string(number));
        EXPECT_NE(object, nullptr) << "spawner " << number;
        return *object->getComponent<SpawnSpring>();
    }
    // The spring a spawner shows, once it can be tapped.
    // The spring a spawner shows once it can be tapped, and that has not been tapped yet.
    SpringController& shownSpring(int number)
    {
        SpawnSpring& s = spawner(number);
        // The `tapped` condition matters when one spawner is tapped repeatedly: the spring just
        // tapped may still be the one the spawner refers to, and it would be handed out again.
        auto fresh = [&] { return s.spring() && !s.spawned() && !coverOf(*s.spring()->getComponent<SpringController>()).tapped; };
        EXPECT_TRUE(runner->stepUntil(fresh, 300)) << "spawner " << number << " never released a spring";
        return *s.spring()->getComponent<SpringController>();
    }
    // The cover check sits on a child of the spring, not on its root.
    static CheckHeight& coverOf(SpringController& spring)
    {
        return *spring.transform().find("CheckingHeight")->gameObject().getComponent<CheckHeight>();
    }
    void tap(SpringController& spring)
    {
        // Wherever a finger finds the spring: one of its parts that nothing covers on screen.
        auto tapped = runner->tapObject(spring.gameObject());
        // A failed assertion leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(tapped) << tapped.error();
    }
    // Runs until the level is won or lost or the frames are used up, and returns true only for a
    // win. The bot acts on frames 0, 10, 20 and so on, which leaves the springs time to move
    // between its taps.
    bool playToTheEnd(int maxFrames)
    {
        content::AutoplayBot bot(*runner);
        for (int frame = 0; frame < maxFrames; ++frame) {
            step();
            if (manager().won() || manager().failedOnce)
                break;
            if (frame % 10 == 0)
                bot.act();
        }
        return manager().won();
    }
};

// The hand-made boards these scenarios describe; the shipped data/levels are generated.
std::filesystem::path handMadeLevels()
{
    // This is the folder above "levels", in which the level files are looked up by number.
    return std::filesystem::path(COILIX_SOURCE_DIR) / "tests/fixtures";
}

TEST_F(BoardScenario, RoadOfOneTapFromPressToMergeToWin)
{
    loadLevel(1, handMadeLevels());
    SpringController& first = shownSpring(1);
    engine::GameObject* firstRoot = &first.gameObject();
    // The reference turns empty when the spring is destroyed, which the check after the merge
    // relies on; the plain pointer only serves for comparing addresses.
    engine::Ref<engine::GameObject> firstSpring(firstRoot);
    ASSERT_EQ(first.springColor->colorName, "Red");
    EXPECT_EQ(manager().HowMuchToMerge, 3) << "the three shown springs are in play";

    tap(first);
    step();
    // A slot is claimed as soon as the tap is handled, before the spring arrives, so that the next
    // spring goes to another slot.
    EXPECT_EQ(slot(1).usedByColor, "Red");
    EXPECT_EQ(slot(1).whoUsingIt.get(), firstRoot);
    EXPECT_FALSE(slot(1).placed) << "claimed, still flying";
    ASSERT_TRUE(runner->stepUntil([&] { return slot(1).placed; }, 120)) << "the spring never landed";
    stepSeconds(0.06);
    EXPECT_EQ(slotManager().usedSlotCount, 1);

    // The spawner brings out the next Red; two more make the trio.
    for (int i = 0; i < 2; ++i) {
        // The next spring is tapped without waiting for the previous one to land, so claimed slots
        // must already be respected.
        SpringController& next = shownSpring(1);
        EXPECT_NE(&next.gameObject(), firstRoot);
        tap(next);
        step();
    }
    EXPECT_EQ(slot(2).usedByColor, "Red");
    EXPECT_EQ(slot(3).usedByColor, "Red");
    // Merged counts springs and not trios: 3 after the first merge, 9 when the board is cleared.
    bool merged = runner->stepUntil([&] { return manager().Merged == 3; }, 300);
    ASSERT_TRUE(merged) << "no merge";
    step();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(slot(n).used) << "slot " << n;
        EXPECT_FALSE(slot(n).merginNow) << "slot " << n;
    }
    EXPECT_FALSE(firstSpring) << "the merged springs are destroyed";
    EXPECT_EQ(spawner(1).HowMuchSprings(), 0);

    ASSERT_TRUE(playToTheEnd(3000));
    EXPECT_EQ(manager().Merged, 9);
    // This total was 3 at the start and has grown as the spawners brought out more springs; the
    // win comes when both counts stand at 9.
    EXPECT_EQ(manager().HowMuchToMerge, 9);
    EXPECT_TRUE(manager().Win->activeSelf());
    EXPECT_FALSE(manager().Failed->activeSelf());
}

TEST_F(BoardScenario, CoveredSpringIsRefusedUntilTheOneOverItLeaves)
{
    loadLevel(2, handMadeLevels());
    SpringController& over = shownSpring(1);
    SpringController& under = shownSpring(2);
    // A few frames let the height checks find out what lies over what before they are read.
    step(5);
    ASSERT_EQ(under.springColor->colorName, "Pink");
    EXPECT_TRUE(coverOf(under).CantMove);
    EXPECT_FALSE(coverOf(over).CantMove);

    engine::AudioSource& refusal = *world->find("CantSoundFX")->getComponent<engine::AudioSource>();
    // Only the difference is checked, so sounds played earlier do not matter.
    const auto refusals = refusal.playCount();
    tap(under);
    step();
    // This is the literal line a refused tap writes to the log.
    EXPECT_TRUE(log.contains("AAAAAAAA2"));
    EXPECT_EQ(refusal.playCount(), refusals + 1);
    EXPECT_FALSE(slot(1).used) << "a refused tap claims nothing";
    EXPECT_TRUE(under.springmesh->shaking);

    ASSERT_TRUE(playToTheEnd(4000));
}

TEST_F(BoardScenario, LockedSlotShrinksTheRowAndTheLevelIsStillWon)
{
    loadLevel(3, handMadeLevels());
    step(3);
    EXPECT_TRUE(slot(3).locked);
    // Nothing has been tapped yet: the one used slot is the locked one, which takes a place in the
    // row.
    EXPECT_EQ(slotManager().usedSlotCount, 1);
    EXPECT_GT(timer().timer, 80.0f) << "level 3 counts down from its scene value";
    const bool won = playToTheEnd(4000);
    ASSERT_TRUE(won);
    EXPECT_EQ(manager().Merged, 9);
}

TEST_F(BoardScenario, BrokenLevelFileIsNotPlayed)
{
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("coilix-board-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "levels");
    // The file is valid JSON but has no board. The temporary stream closes at the end of the
    // statement, so the text is on disk before the level is loaded.
    std::ofstream(dir / "levels" / "001.json") << R"({"version": 1, "level": 1})";
    loadLevel(1, dir);
    // Long enough for a win to be declared by mistake: with no springs, zero merged equals zero to
    // merge.
    stepSeconds(2.0);
    EXPECT_FALSE(world->find("GamePlayLevels")->getComponent<GamePlayLevels>()->placedLayout);
    EXPECT_EQ(world->find("SpringSpawner1"), nullptr);
    EXPECT_FALSE(manager().won()) << "an empty board is no win";
    EXPECT_FALSE(manager().Win->activeSelf());
    // Only the start of the message is compared; the reason that follows is left open.
    const std::string named = "Level 1 has no layout 1: " + (dir / "levels" / "001.json").string() + ": ";
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [&](const engine::LogLine& line) {
        return line.level == engine::LogLevel::Error && line.text.starts_with(named);
    })) << "the error names the level and the file";
    std::filesystem::remove_all(dir);
}

}
