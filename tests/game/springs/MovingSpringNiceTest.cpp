// The held-spring mode on the real spring template: off unless switched on, following the pointer while held,
// sliding back and shaking once when dropped off the row, and claiming a slot once and travelling into it when
// dropped over the row (or, with no slot free, claiming nothing).
#include "support/SpringTestBoard.h"

#include "game/row/Slot.h"
#include "game/springs/MovingSpringNice.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"

#include "engine/Camera.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using testing_support::SpringTestBoard;

// The pointers below stay null until build() has run, so a test calls it before anything else.
class HeldSpring : public ::testing::Test {
protected:
    HeldSpring()
        : runner(world, 1.0f / 60.0f)
    {
    }

    // A void method and not part of the constructor, because GoogleTest's ASSERT macros return
    // from the function they stand in.
    void build(bool turnon = true)
    {
        world.build([&] {
            board.emplace(world);
            spring = &board->addSpring(ColorOption::Green, { 0, 0, 1 }, { 0, 0, -1 });
        });
        runner.step(2);
        held = spring->trasformB->getComponent<MovingSpringNice>();
        ASSERT_NE(held, nullptr);
        engine::set(*held, &MovingSpringNice::turnon, turnon);
        // The share of the remaining way covered per frame, which the halving in the drop test
        // relies on.
        engine::set(*held, &MovingSpringNice::speed, 0.5f);
    }
    glm::vec3 b() const { return spring->trasformB->transform().position(); }
    float far() const { return spring->springmesh->angleOfSpringForOtherSide; }

    engine::World world;
    engine::HeadlessRunner runner;
    // Optional because the board can be made only inside world.build(), after the fixture has been
    // constructed. Declared after world, it is also destroyed before it.
    std::optional<SpringTestBoard> board;
    SpringController* spring { nullptr };
    MovingSpringNice* held { nullptr };
    engine::CapturingLog log;
};

TEST_F(HeldSpring, SwitchedOffNothingHappensWhateverTakeItSays)
{
    build(false);
    glm::vec3 before = b();
    held->TakeIt = true;
    world.input().pushPointerMove({ 100, 100 });
    runner.step(10);
    EXPECT_EQ(b(), before);
    EXPECT_EQ(far(), 0);
}

TEST_F(HeldSpring, HeldTheEndFollowsThePointerOverTheBoardAndTheFarEndWindsUp)
{
    build();
    held->TakeIt = true;
    glm::vec2 screen { 700, 1100 };
    world.input().pushPointerMove(screen);
    runner.step(3);
    engine::Ray ray = engine::Camera::main(world)->screenPointToRay(screen);
    // Where the pointer's ray meets the plane y = 0. From a height of 10 with a direction y of
    // -0.5 the factor is 10 / 0.5 = 20.
    glm::vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    EXPECT_NEAR(b().x, hit.x, 1e-3f);
    // The held end keeps one unit further along z than the point under the pointer.
    EXPECT_NEAR(b().z, hit.z + 1, 1e-3f);
    // Three frames at 5 each.
    EXPECT_FLOAT_EQ(far(), 15);
    // Without the limit, 33 frames at 5 would reach 165.
    runner.step(30);
    EXPECT_FLOAT_EQ(far(), 100) << "winds up to 100 and no further";
    // Being held clears the flag, which allows one shake after the next drop.
    EXPECT_FALSE(held->animPlayed);
}

TEST_F(HeldSpring, DroppedOffTheRowItHalvesItsWayBackSnapsAndShakesOnce)
{
    build();
    glm::vec3 start = held->startPosition;
    // Stands in for a grab: with the flag still set, the return would end without a shake.
    held->animPlayed = false;
    spring->trasformB->transform().setPosition(start + glm::vec3(3.2f, 0, 0));
    runner.step();
    EXPECT_NEAR(glm::length(b() - start), 1.6f, 1e-4f);
    runner.step();
    EXPECT_NEAR(glm::length(b() - start), 0.8f, 1e-4f);
    // The distance goes on to 0.4, to about 0.2, and then below the limit, where the end jumps to
    // the start position instead of halving for ever.
    runner.step(3);
    EXPECT_EQ(b(), start) << "snapped once closer than 0.2";
    EXPECT_TRUE(held->animPlayed);
    EXPECT_FALSE(spring->springmesh->shaking) << "the shake waits 0.05 s";
    // Four frames last about 0.067 s.
    runner.step(4);
    EXPECT_TRUE(spring->springmesh->shaking);
    runner.stepSeconds(1);
    EXPECT_FALSE(spring->springmesh->shaking);
    runner.stepSeconds(1);
    EXPECT_FALSE(spring->springmesh->shaking) << "shook again while waiting for the next grab";
}

TEST_F(HeldSpring, DroppedOverTheRowItClaimsOneSlotFoldsAndTravelsIn)
{
    build();
    engine::set(*spring->springmesh, &SpringMesh::angleOfSpringForOtherSide, 100);
    // With TakeIt left false, this flag makes it a drop over the row.
    held->reachedSlots = true;
    runner.step();
    EXPECT_EQ(spring->mainPosition1(), &board->slotObject(1));
    EXPECT_TRUE(board->slot(1).used);
    // Folding takes 20 off the angle in one frame, from 100 to 80.
    EXPECT_FLOAT_EQ(far(), 80);
    // The flag stays set during these frames, so the claim has to guard against being repeated.
    runner.step(5);
    EXPECT_FALSE(board->slot(2).used) << "claimed a second slot in the same drop";
    ASSERT_TRUE(runner.stepUntil([&] { return board->slot(1).placed; }, 240));
    EXPECT_FALSE(held->enabled()) << "hands over to the travel and switches itself off";
}

TEST_F(HeldSpring, DroppedOverAFullRowClaimsNothing)
{
    build();
    // All six places are taken, and in another colour than the Green spring.
    for (int slot = 1; slot <= 6; ++slot) {
        board->slot(slot).used = true;
        board->slot(slot).usedByColor = "Red";
    }
    held->reachedSlots = true;
    runner.step(3);
    // At least once, because the search may be repeated in each of the three frames.
    EXPECT_GE(log.count("No available slots found."), 1u);
    EXPECT_EQ(spring->mainPosition1(), nullptr);
    EXPECT_FALSE(spring->isMoving());
}

}
