// Tapping springs: the tap gates and the refusal, the slot claim, the travel into the slot with its fold
// steps, following a slot that moves, the pulls merging uses, and the punch.
#include "support/SpringControllerTestAccess.h"
#include "support/SpringTestBoard.h"

#include "content/SpringTemplate.h"

#include "game/springs/CheckHeight.h"
#include "game/economy/EnergyReceiver.h"
#include "game/level/GameManager.h"
#include "game/row/Slot.h"
#include "game/row/SlotControl.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"
#include "game/level/TimerSystem.h"
#include "game/level/onmouseclick.h"

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::SpringTestBoard;

// Tolerance in world units for points a spring should hit exactly; angles and counters use other
// comparisons.
constexpr float kEps = 1e-4f;

// Stands in for the energy receiver and keeps a histogram: the key is the amount passed, the value
// how often it was passed. Awards of 2, 2 and 3 give { 2: 2, 3: 1 }, so the number of paid taps is
// the sum of the values, not of the keys.
class EnergyCounter final : public engine::Component, public EnergyReceiver {
public:
    void AddEnergy(int amount, const glm::vec3&) override { ++awards[amount]; }
    std::map<int, int> awards;
};

// End B serves these tests as the position of a spring: once the spring has landed, end A stands
// on the same point.
engine::GameObject& end(SpringController& spring) { return *spring.trasformB; }
SpringMesh& body(SpringController& spring) { return *spring.springmesh; }
// Finds the clickable child "spring" of one coil part. The part index must exist, since at()
// throws otherwise, and the part must have that child because the result is dereferenced at once.
engine::GameObject& tapTarget(SpringController& spring, int part = 20)
{
    return spring.springmesh->springParts.at(static_cast<std::size_t>(part))->transform().find("spring")->gameObject();
}
TapThis& tapThis(SpringController& spring, int part = 20) { return *tapTarget(spring, part).getComponent<TapThis>(); }

class Tapping : public ::testing::Test {
protected:
    // One step is 1/60 s, so a limit of 120 frames in the tests means two seconds of play, and
    // stepSeconds(0.6) is about 36 frames.
    Tapping()
        : runner(world, 1.0f / 60.0f)
    {
    }

    // Builds the board and lets `extra` add springs or objects inside the same build.
    void build(const std::function<void()>& extra = {})
    {
        // The board is created before `extra` runs, so the callback may already use `board` and
        // find the board's objects by name. Pointers that a test fills in from the callback are
        // null until this call.
        world.build([&] {
            board.emplace(world);
            if (extra)
                extra();
        });
        runner.step(2);
    }

    // Both ends share the same x and lie at z 1 and z -1, so springs made with different x values
    // lie parallel to each other.
    SpringController& fieldSpring(ColorOption color, float x)
    {
        return board->addSpring(color, { x, 0, 1 }, { x, 0, -1 });
    }

    // Red, Blue and Red on the field from left to right: once the second red is tapped, the row regroups the
    // reds together and moves the blue spring's slot on.
    std::tuple<SpringController*, SpringController*, SpringController*> buildRedBlueRed()
    {
        SpringController* red = nullptr;
        SpringController* blue = nullptr;
        SpringController* red2 = nullptr;
        build([&] {
            red = &fieldSpring(ColorOption::Red, -2.5f);
            blue = &fieldSpring(ColorOption::Blue, 0);
            red2 = &fieldSpring(ColorOption::Red, 2.5f);
        });
        return { red, blue, red2 };
    }

    // Both flags are needed: alreadytaken() says that the spring has its place, and movespring3()
    // must have cleared as well before a test treats the travel as finished.
    bool landed(SpringController& spring) const { return spring.alreadytaken() && !spring.movespring3(); }

    // Taps a spring and waits until it rests in its slot. A failed ASSERT here leaves just this
    // helper, not the calling test, which is also why it must return void. Calling it for several
    // springs in turn fixes which slot each one claims.
    void land(SpringController& spring)
    {
        ASSERT_TRUE(SpringTestBoard::tap(runner, spring));
        ASSERT_TRUE(runner.stepUntil([&] { return landed(spring); }, 120));
        runner.step();
    }

    // Declaration order matters: the runner is constructed from the world, so the world must come
    // first, and members are destroyed in reverse, so the board and the runner go before the world
    // they refer to.
    engine::World world;
    engine::HeadlessRunner runner;
    std::optional<SpringTestBoard> board;
    engine::CapturingLog log;
};

// Slots 1, 2 and 4 are taken, which leaves 3, 5 and 6. Claiming 3 shows that the search fills the
// lowest gap and does not carry on after the last used slot, which would give 5.
TEST_F(Tapping, ClaimsTheFirstFreeSlotInNumberOrder)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    for (int k : { 1, 2, 4 }) {
        board->slot(k).used = true;
        board->slot(k).usedByColor = "Blue";
    }
    // The result is kept so that a failed tap can print its error text. A true result means that
    // the click was delivered, not that the spring accepted it; the refusal tests rely on that
    // difference.
    auto tapped = SpringTestBoard::tap(runner, *spring);
    ASSERT_TRUE(tapped) << tapped.error();
    Slot& third = board->slot(3);
    EXPECT_TRUE(third.used);
    EXPECT_EQ(third.usedByColor, "Red");
    EXPECT_EQ(third.whoUsingIt.get(), &spring->gameObject());
    EXPECT_EQ(spring->mainPosition1(), &board->slotObject(3));
    EXPECT_EQ(spring->myPos(), &board->slotObject(3));
    EXPECT_FALSE(board->slot(5).used);
}

TEST_F(Tapping, FreshSpringRisesArcsSettlesAndIsPlacedInItsSlot)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Green, 0); });
    float startY = end(*spring).transform().position().y;
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    float highest = startY;
    bool folded = false;
    ASSERT_TRUE(runner.stepUntil(
        [&] {
            // The peak has to be sampled on the way, because by the time the spring has landed its
            // height is back at the slot.
            highest = std::max(highest, end(*spring).transform().position().y);
            folded = folded || body(*spring).angleOfSpringForOtherSide >= 340;
            return landed(*spring);
        },
        120));
    runner.step();
    EXPECT_GE(highest - startY, 2.0f - kEps) << "rises two units";
    // The spring may go above the two-unit rise while it arcs over to the slot, but by no more
    // than 0.6.
    EXPECT_LE(highest - startY, 2.6f);
    EXPECT_TRUE(folded) << "the far end winds up during the rise";
    glm::vec3 slotPoint = board->slotObject(1).transform().position();
    glm::vec3 b = end(*spring).transform().position();
    EXPECT_NEAR(glm::length(b - slotPoint), 0.0f, kEps);
    EXPECT_NEAR(glm::length(spring->springmesh->pointA->transform().position() - b), 0.0f, kEps) << "A stands on B";
    EXPECT_TRUE(board->slot(1).placed);
    EXPECT_TRUE(spring->alreadytaken());
    EXPECT_EQ(spring->realTarget(), &board->slotObject(1));
    EXPECT_FLOAT_EQ(body(*spring).angleOfSpring, 360.0f);
    EXPECT_FLOAT_EQ(body(*spring).angleOfSpringForOtherSide, 360.0f);
    EXPECT_TRUE(spring->Detector->activeSelf()) << "merge detection starts at the first arrival";
    EXPECT_TRUE(body(*spring).tooked);
    EXPECT_EQ(board->bounceSound->playCount(), 1u);
}

TEST_F(Tapping, ATappedSpringCanNoLongerBeTappedNorCounted)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Green, 0); });
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    // Part 3 is checked here, while the finger below aims at part 20, so the test looks at more
    // than one of the spring's tap targets.
    auto* collider = tapTarget(*spring, 3).getComponent<engine::BoxCollider>();
    // An accepted tap drops the collider's centre by 100 in local space. The object itself stays
    // where it is drawn, but a ray aimed at it no longer meets its collider.
    EXPECT_EQ(collider->center(), glm::vec3(0, -100, 0));
    runner.stepSeconds(1.0);
    // Where the player would put a finger on it now: nothing there can be picked any more.
    auto* camera = engine::Camera::main(world);
    glm::vec3 screen = camera->worldToScreenPoint(tapTarget(*spring).transform().position());
    engine::GameObject* picked = world.physics().pick(glm::vec2(screen));
    // The pick may still hit something else on the board, so the check is for the "check" tag of
    // tap targets and not for an empty result alone.
    EXPECT_TRUE(picked == nullptr || !picked->compareTag("check")) << "no tap target under the finger";
    runner.tapAt(glm::vec2(screen));
    int claimed = 0;
    for (int k = 1; k <= 6; ++k)
        claimed += board->slot(k).used ? 1 : 0;
    // The one claim is from the first tap; a second would mean that the tap at the spring's
    // visible place got through.
    EXPECT_EQ(claimed, 1);
}

TEST_F(Tapping, CoveredSpringShakesPlaysTheRefusalAndClaimsNothing)
{
    SpringController* spring = nullptr;
    world.build([&] {
        board.emplace(world);
        spring = &fieldSpring(ColorOption::Red, 0);
        // The board's own "GemsSystem" is where the taps look for an energy receiver.
        world.find("GemsSystem")->addComponent<EnergyCounter>();
    });
    runner.step(2);
    auto* check = spring->gameObject().transform().find("CheckingHeight")->gameObject().getComponent<CheckHeight>();
    // The covered state is set by hand, so no second spring is needed here; the next test gets the
    // same refusal from real geometry.
    check->CantMove = true;
    check->listChanged = false;
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    // This log line marks a refusal with feedback. The gate tests expect it to be absent, which
    // tells a covered spring from a tap that is silently ignored.
    EXPECT_TRUE(log.contains("AAAAAAAA2"));
    EXPECT_EQ(board->cantSound->playCount(), 1u);
    EXPECT_TRUE(body(*spring).shaking);
    EXPECT_FALSE(board->slot(1).used);
    EXPECT_FALSE(check->tapped);
    EXPECT_TRUE(world.find("GemsSystem")->getComponent<EnergyCounter>()->awards.empty());
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    // The count is still 1 after two delivered taps, so the second one did not restart the refusal
    // while the shake was running.
    EXPECT_EQ(board->cantSound->playCount(), 1u) << "a shaking spring ignores taps";
}

TEST_F(Tapping, SpringUnderAnotherIsCoveredAndTheOneOnTopIsFree)
{
    SpringController* below = nullptr;
    SpringController* above = nullptr;
    build([&] {
        // This spring runs along z at height 0 and the next one along x at height 0.5, so they
        // cross over the origin with half a unit between them.
        below = &board->addSpring(ColorOption::Red, { 0, 0, 1 }, { 0, 0, -1 });
        // Crossing over the middle of the first one, raised above it.
        above = &board->addSpring(ColorOption::Blue, { -1, 0.5f, 0 }, { 1, 0.5f, 0 });
    });
    // Together with the two frames in build(), seven frames pass before the first tap, which gives
    // the height check time to see the overlap.
    runner.step(5);
    ASSERT_TRUE(runner.tapObject(below->gameObject()));
    EXPECT_TRUE(log.contains("AAAAAAAA2"));
    EXPECT_FALSE(board->slot(1).used);
    runner.stepSeconds(0.6);
    ASSERT_TRUE(runner.tapObject(above->gameObject()));
    // The refused tap left slot 1 free, so the upper spring, tapped second, is the one that claims
    // it.
    EXPECT_EQ(board->slot(1).usedByColor, "Blue");
}

// One closed gate per case: a single flag is true in each row of the table, so a failure points at
// one condition. The name is printed with the sound check.
struct GateCase {
    const char* name;
    bool timesOver;
    // Every slot landed on (the row-full count), or only claimed by springs still in flight; in colours that
    // make no trio, so no merge will free a place.
    bool rowLanded;
    bool rowClaimed;
};

class TapGate : public Tapping, public ::testing::WithParamInterface<GateCase> { };

TEST_P(TapGate, IgnoresTheTapWithoutFeedback)
{
    const GateCase& c = GetParam();
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    board->timer->TimesOver = c.timesOver;
    // Six different colours, one for each slot, so that slot k gets colours[k - 1] and no colour
    // occurs twice.
    const char* colours[] = { "Red", "Blue", "Green", "Pink", "Orange", "Purple" };
    // The condition on the flags skips the loop in the time case, which leaves the row empty;
    // there the timer alone has to stop the tap.
    for (int k = 1; k <= 6 && (c.rowLanded || c.rowClaimed); ++k) {
        board->slot(k).used = true;
        board->slot(k).usedByColor = colours[k - 1];
        // This is the one difference between the two full rows: landed springs have `placed` set,
        // while claimed slots are used but not yet placed.
        board->slot(k).placed = c.rowLanded;
    }
    runner.step(6);
    // Cleared after the set-up frames, so that the log checks below see the lines of this tap
    // alone.
    log.clear();
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    EXPECT_EQ(board->cantSound->playCount(), 0u) << c.name;
    EXPECT_FALSE(log.contains("AAAAAAAA2"));
    EXPECT_FALSE(log.contains("No available slots found."));
    EXPECT_FALSE(spring->mainPosition1());
    EXPECT_FALSE(spring->waitsForPlace());
    // The collider is still at its centre, so the ignored spring can be tapped again later; an
    // accepted tap would have moved it to y -100.
    EXPECT_EQ(tapTarget(*spring).getComponent<engine::BoxCollider>()->center(), glm::vec3(0));
    if (c.rowClaimed) {
        // A place that frees takes the next tap.
        board->slot(4).ResetSlot();
        ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
        // Slot 4 is the single free slot at this point, so the claim must land there even though
        // it is in the middle of the row.
        EXPECT_EQ(spring->mainPosition1(), &board->slotObject(4));
    }
}

const GateCase kGates[] = {
    { "time is over", true, false, false },
    { "row is full", false, true, false },
    { "every slot claimed by springs in flight", false, false, true },
};
INSTANTIATE_TEST_SUITE_P(SpringController, TapGate, ::testing::ValuesIn(kGates));

// A player taps on while a trio merges: the trio's slots are still claimed, but the puzzle has room. The
// spring waits on its spot and takes the first slot the merge frees; taps beyond the room coming are ignored.
TEST_F(Tapping, ATapWhileATrioMergesWaitsForTheFirstPlaceThatFrees)
{
    SpringController* first = nullptr;
    SpringController* second = nullptr;
    SpringController* fourth = nullptr;
    std::vector<SpringController*> more;
    build([&] {
        first = &fieldSpring(ColorOption::Yellow, -3);
        second = &fieldSpring(ColorOption::Green, -1);
        more.push_back(&fieldSpring(ColorOption::Blue, 1));
        fourth = &fieldSpring(ColorOption::Pink, 3);
    });
    // The three reds in slots 1 to 3 are the merging trio; the other three differ, so exactly
    // three places are going to free up.
    const char* colours[] = { "Red", "Red", "Red", "Blue", "Green", "Pink" };
    for (int k = 1; k <= 6; ++k) {
        board->slot(k).used = true;
        board->slot(k).placed = true;
        board->slot(k).usedByColor = colours[k - 1];
        // `merginNow` is what separates this row from a plain full one: the slots are used and
        // placed as in the gate test, but those that are merging count as room to come.
        board->slot(k).merginNow = k <= 3;
    }
    runner.step(6);
    log.clear();
    ASSERT_TRUE(SpringTestBoard::tap(runner, *first));
    EXPECT_TRUE(first->waitsForPlace());
    EXPECT_FALSE(first->mainPosition1());
    EXPECT_EQ(tapTarget(*first).getComponent<engine::BoxCollider>()->center(), glm::vec3(0)) << "it keeps its spot until it sets off";
    EXPECT_FALSE(log.contains("No available slots found."));
    // A second tap on a waiting spring changes nothing.
    ASSERT_TRUE(SpringTestBoard::tap(runner, *first));
    EXPECT_TRUE(first->waitsForPlace());
    ASSERT_TRUE(SpringTestBoard::tap(runner, *second));
    ASSERT_TRUE(SpringTestBoard::tap(runner, *more.front()));
    EXPECT_TRUE(second->waitsForPlace());
    EXPECT_TRUE(more.front()->waitsForPlace());
    // Three places are coming and three springs wait: the row is full for a tap.
    ASSERT_TRUE(SpringTestBoard::tap(runner, *fourth));
    EXPECT_FALSE(fourth->waitsForPlace());
    EXPECT_FALSE(fourth->mainPosition1());

    // The merge ends: its slots free, and the springs set off in the order they were tapped.
    for (int k = 1; k <= 3; ++k)
        board->slot(k).ResetSlot();
    // One frame after the slots free up, all three waiting springs have their targets: first gets
    // slot 1, second slot 2, and the blue one slot 3. The order of the taps decides, not the
    // position on the field.
    runner.step();
    EXPECT_FALSE(first->waitsForPlace());
    EXPECT_EQ(first->myPos(), &board->slotObject(1));
    EXPECT_EQ(second->myPos(), &board->slotObject(2));
    EXPECT_EQ(more.front()->myPos(), &board->slotObject(3));
    runner.stepSeconds(1.5);
    EXPECT_TRUE(landed(*first));
    EXPECT_TRUE(board->slot(1).placed);
}

TEST_F(Tapping, AboutTwoAcceptedTapsInFivePayOneToThreeEnergy)
{
    SpringController* spring = nullptr;
    EnergyCounter* energy = nullptr;
    build([&] {
        spring = &fieldSpring(ColorOption::Red, 0);
        energy = &world.find("GemsSystem")->addComponent<EnergyCounter>();
    });
    runner.step();
    // Guards the rest of the test: if the tap target had not found this counter, no award would be
    // recorded and the ratio below would mean nothing.
    ASSERT_EQ(tapThis(*spring).energySystem.get(), energy);
    constexpr int kTaps = 500;
    // Calls the tap handler directly, without stepping frames, and empties the row after each
    // call. Otherwise the six slots would soon be claimed and later calls would stop at the full
    // row.
    for (int i = 0; i < kTaps; ++i) {
        tapThis(*spring).DoMinFunction();
        for (int k = 1; k <= 6; ++k)
            board->slot(k).ResetSlot();
    }
    int paid = 0;
    for (auto [amount, times] : energy->awards) {
        EXPECT_GE(amount, 1);
        EXPECT_LE(amount, 3);
        // Adds up the number of awards, not the energy, since the ratio below is about how often a
        // tap pays.
        paid += times;
    }
    // With every amount between 1 and 3, three different keys can only be 1, 2 and 3.
    EXPECT_EQ(energy->awards.size(), 3u) << "1, 2 and 3 all occur";
    // Accepts 165 to 235 paid taps out of 500. For independent draws at 0.4 the standard deviation
    // is about 0.022, so the margin of 0.07 is a little over three of them; fewer taps would need
    // a wider margin.
    EXPECT_NEAR(static_cast<double>(paid) / kTaps, 0.4, 0.07);
}

TEST_F(Tapping, PlacedSpringFollowsItsSlotWhenTheRowRegroups)
{
    SpringController *red, *blue, *red2;
    std::tie(red, blue, red2) = buildRedBlueRed();
    land(*red);
    land(*blue);
    // Slot numbers and markers are separate things: blue holds slot 2, which stands at marker 2
    // for now. After the regroup it still holds slot 2, but that slot's object stands at marker 3.
    ASSERT_NEAR(end(*blue).transform().position().x, SpringTestBoard::markerPoint(2).x, kEps);
    log.clear();
    ASSERT_TRUE(SpringTestBoard::tap(runner, *red2));
    // Red, Red, Blue: the blue spring's slot moves one marker on, and the spring goes after it.
    EXPECT_NEAR(board->slotObject(2).transform().position().x, SpringTestBoard::markerPoint(3).x, kEps);
    // The slot object has already moved during the tap itself, as the check before this step
    // shows; the spring needs a frame to notice and start following.
    runner.step();
    EXPECT_TRUE(blue->isMoving());
    EXPECT_TRUE(log.contains("Calling 2"));
    EXPECT_TRUE(log.contains("LOOOOOOOOOOG"));
    ASSERT_TRUE(runner.stepUntil([&] { return landed(*red2); }, 120));
    runner.stepSeconds(0.5);
    EXPECT_NEAR(glm::length(end(*blue).transform().position() - SpringTestBoard::markerPoint(3)), 0.0f, kEps);
    // The new red spring goes to marker 2, next to the first red, although that is where blue
    // stood a moment ago.
    EXPECT_NEAR(glm::length(end(*red2).transform().position() - SpringTestBoard::markerPoint(2)), 0.0f, kEps);
    EXPECT_FALSE(blue->isMoving());
    EXPECT_FALSE(blue->Imove());
}

// The stage as a spring lives it, frame by frame: sent, placed, following its slot when the row regroups,
// back in the row; the flags the behaviour reads agree with it at every frame.
TEST_F(Tapping, StagesOfASpringFollowItsJourney)
{
    using Stage = SpringController::Stage;
    SpringController *red, *blue, *red2;
    std::tie(red, blue, red2) = buildRedBlueRed();
    std::vector<Stage> journey { blue->stage() };
    std::string disagreement;
    // Stores a stage only when it differs from the last one, so many frames in the same stage
    // become one entry. It must run once per frame, as a stage that passes between two calls would
    // be missed.
    auto record = [&] {
        const Stage stage = blue->stage();
        if (stage != journey.back())
            journey.push_back(stage);
        // A spring that follows its slot still counts as placed, so alreadytaken() has to stay
        // true through the slide and isMoving() is what tells the two stages apart.
        const bool placed = stage == Stage::InRow || stage == Stage::Following;
        if (blue->alreadytaken() != placed || blue->isMoving() != (stage == Stage::Following) || blue->MergingHapining())
            disagreement = "a flag disagrees with the stage " + std::to_string(static_cast<int>(stage));
    };
    land(*red);
    ASSERT_TRUE(SpringTestBoard::tap(runner, *blue));
    // The recorder runs inside the wait condition, so that the flight and the landing are sampled
    // frame by frame and not just at the end.
    ASSERT_TRUE(runner.stepUntil([&] { record(); return landed(*blue); }, 120));
    ASSERT_TRUE(SpringTestBoard::tap(runner, *red2));
    for (int frame = 0; frame < 60; ++frame) {
        runner.step();
        record();
    }
    EXPECT_EQ(journey, (std::vector<Stage> { Stage::OnField, Stage::Flying, Stage::InRow, Stage::Following, Stage::InRow }));
    EXPECT_EQ(disagreement, "");
    EXPECT_FALSE(blue->waitsForPlace());
}

TEST_F(Tapping, ASmallSlotMoveIsNotFollowed)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    land(*spring);
    // With the slot control off, the test alone decides where the slot stands, so the distances
    // below are exact.
    board->slotControl->setEnabled(false);
    log.clear();
    board->slotObject(1).transform().translate({ 0.5f, 0, 0 });
    runner.step(3);
    EXPECT_FALSE(spring->Imove());
    EXPECT_FALSE(log.contains("Calling 2"));
    // The spring did not move after the first shift, so the gap is now 0.5 + 1.0 = 1.5. The
    // distance at which following starts therefore lies somewhere from 0.5 up to 1.5.
    board->slotObject(1).transform().translate({ 1.0f, 0, 0 });
    runner.step();
    EXPECT_TRUE(log.contains("Calling 2"));
}

TEST_F(Tapping, MergingHoldsASpringWhereItIs)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    land(*spring);
    board->slotControl->setEnabled(false);
    spring->startHop();
    // A gap of 2.0 is more than the 1.5 that sets a spring off in the test above, so it must be
    // the hop begun just before that keeps this one at marker 1.
    board->slotObject(1).transform().translate({ 2.0f, 0, 0 });
    runner.step(3);
    EXPECT_FALSE(spring->isMoving());
    EXPECT_NEAR(glm::length(end(*spring).transform().position() - SpringTestBoard::markerPoint(1)), 0.0f, kEps);
}

TEST_F(Tapping, PullOntoANeighbourHopsThereAndIsRefusedWhileSliding)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    land(*spring);
    board->slotControl->setEnabled(false);
    auto& destination = world.createObject("Neighbour");
    destination.transform().setPosition(SpringTestBoard::markerPoint(2));

    // Sets the "slot moved away" state directly, because reaching it through a real slot move
    // would also make the spring travel and blur the comparison of positions.
    SpringControllerTestAccess::seeSlotMovedAway(*spring, true);
    spring->startHop();
    glm::vec3 before = end(*spring).transform().position();
    spring->startRoutine(spring->MoveToPositionSecondTime(spring->trasformB, destination.transform().position()));
    // Thirty frames are half a second, well beyond the 0.2 s in which the accepted pull below
    // arrives, so a pull that was merely late would show up here.
    runner.step(30);
    EXPECT_EQ(end(*spring).transform().position(), before) << "a sliding spring is not pulled";
    EXPECT_FALSE(spring->movespring());

    SpringControllerTestAccess::seeSlotMovedAway(*spring, false);
    // The new target and takeItOut() are set during the call, before any frame passes; the
    // movement itself needs the frames that follow.
    spring->TakeItToMe(destination);
    EXPECT_TRUE(spring->takeItOut());
    EXPECT_EQ(spring->mainPosition1(), &destination);
    runner.stepSeconds(0.2);
    EXPECT_NEAR(glm::length(end(*spring).transform().position() - destination.transform().position()), 0.0f, kEps)
        << "a placed spring holds still 0.1 s, then jumps";
}

TEST_F(Tapping, SecondTravelOfAPlacedSpringAimsAtWhereItsSlotNowStands)
{
    SpringController* placed = nullptr;
    SpringController* fresh = nullptr;
    build([&] {
        placed = &fieldSpring(ColorOption::Red, -2);
        fresh = &fieldSpring(ColorOption::Blue, 2);
    });
    land(*placed);
    board->slotControl->setEnabled(false);
    // A copy of the point, taken before the slot moves, so it can serve both as the travel's
    // original aim and as the base for the expected end point.
    glm::vec3 old = board->slotObject(1).transform().position();
    placed->startRoutine(placed->MoveToPosition(placed->trasformB, old));
    runner.step(2);
    // The slot shifts while the travel is under way. The spring must end at old + 0.6, which shows
    // that a placed spring reads its slot's position again and does not keep the point it was
    // given.
    board->slotObject(1).transform().translate({ 0.6f, 0, 0 });
    runner.stepSeconds(0.3);
    EXPECT_NEAR(glm::length(end(*placed).transform().position() - (old + glm::vec3(0.6f, 0, 0))), 0.0f, kEps);

    auto& target = world.createObject("Target");
    target.transform().setPosition({ 0, 0, -3 });
    glm::vec3 aimed = target.transform().position();
    // This spring was never tapped and so has no slot. It gets the point by value, and moving the
    // target object afterwards cannot change where it goes.
    fresh->startRoutine(fresh->MoveToPosition(fresh->trasformB, aimed));
    runner.step(2);
    target.transform().translate({ 0.6f, 0, 0 });
    runner.stepSeconds(0.3);
    EXPECT_NEAR(glm::length(end(*fresh).transform().position() - aimed), 0.0f, kEps) << "no resting place yet: the old point";
}

TEST_F(Tapping, FoldStepsRunPerFrameThroughTheFirstTravel)
{
    SpringController* spring = nullptr;
    build([&] { spring = &fieldSpring(ColorOption::Red, 0); });
    ASSERT_TRUE(SpringTestBoard::tap(runner, *spring));
    std::vector<float> farAngles;
    std::vector<float> nearAngles;
    // Both angles are stored in the same call, so equal indices in the two lists belong to the
    // same frame; the comparisons below depend on that.
    ASSERT_TRUE(runner.stepUntil(
        [&] {
            farAngles.push_back(body(*spring).angleOfSpringForOtherSide);
            nearAngles.push_back(body(*spring).angleOfSpring);
            return landed(*spring);
        },
        120));
    float topFar = *std::max_element(farAngles.begin(), farAngles.end());
    // The far end winds up in steps, so its peak is checked as a range from 340 to 380 and not as
    // one exact value.
    EXPECT_GE(topFar, 340.0f);
    EXPECT_LE(topFar, 380.0f);
    // Settling: once the far end is down, the near end comes down 25 a frame.
    auto firstFlat = std::find_if(farAngles.begin(), farAngles.end(), [](float a) { return a <= 0; });
    // Must stop the test when the far end never came down: the index computed next would otherwise
    // point past the last sample.
    ASSERT_NE(firstFlat, farAngles.end());
    std::size_t i = static_cast<std::size_t>(firstFlat - farAngles.begin());
    // In the frame where the far end first reads 0 or less, the near end is still untouched at
    // 360. It then drops to 335 and 310, one step of 25 per frame, so the two ends never fold down
    // together.
    EXPECT_FLOAT_EQ(nearAngles[i], 360.0f);
    EXPECT_FLOAT_EQ(nearAngles[i + 1], 335.0f);
    EXPECT_FLOAT_EQ(nearAngles[i + 2], 310.0f);
    EXPECT_FLOAT_EQ(farAngles.back(), 360.0f) << "placed: both angles back to 360";
    EXPECT_FLOAT_EQ(nearAngles.back(), 360.0f);
}

// ---- The punch ----------------------------------------------------------------------------------------------

class Punching : public Tapping {
protected:
    // Arms every tap target in the world, because the punch can be started from whichever spring
    // is tapped. It does not show the glove; a test that wants it visible activates it separately.
    void armAll()
    {
        for (TapThis* tap : world.findObjectsOfType<TapThis>())
            tap->armPunch();
    }
};

TEST_F(Punching, ClearsTheColourFromFieldRowAndQueuesEvenWhenTimeIsOver)
{
    SpringController* redOnField = nullptr;
    SpringController* redInRow = nullptr;
    SpringController* blueInRow = nullptr;
    SpawnSpring* spawner = nullptr;
    engine::GameObject* glove = nullptr;
    build([&] {
        redOnField = &fieldSpring(ColorOption::Red, -2.5f);
        redInRow = &fieldSpring(ColorOption::Red, 0);
        blueInRow = &fieldSpring(ColorOption::Blue, 2.5f);
        // The queue is served from its end: Yellow is already on the spawner when the punch falls,
        // which leaves Red, Blue, Red, and removing the reds leaves Blue.
        spawner = &board->addSpawner({ 5, 0, 3 }, { 5, 0, 1 }, { ColorOption::Red, ColorOption::Blue, ColorOption::Red, ColorOption::Yellow });
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        glove = &content::buildPunchGloveCursor(world, canvas);
    });
    land(*redInRow);
    land(*blueInRow);
    // Set by hand to match the two springs that have landed, so that freeing the red slot must
    // bring it down to 1.
    board->gameManager->slotsUsed = 2;
    int mergedBefore = board->gameManager->Merged;
    glove->setActive(true);
    armAll();
    // An ordinary tap is ignored once time is over, as the gate test shows, so everything that
    // happens after this tap is due to the punch.
    board->timer->TimesOver = true;
    log.clear();

    ASSERT_TRUE(SpringTestBoard::tap(runner, *redOnField));

    EXPECT_TRUE(log.contains("My color: Red"));
    EXPECT_EQ(board->punchSound->playCount(), 1u);
    EXPECT_EQ(board->punchSound2->playCount(), 1u);
    for (TapThis* tap : world.findObjectsOfType<TapThis>())
        EXPECT_FALSE(tap->SuperGloveTap()) << "the punch is disarmed everywhere";
    EXPECT_EQ(spawner->SpringColors(), (std::vector<std::string> { "Blue" }));
    EXPECT_FALSE(board->slot(1).used) << "the red slot is freed";
    EXPECT_EQ(board->slot(2).usedByColor, "Blue");
    EXPECT_EQ(board->gameManager->slotsUsed, 1);

    engine::Ref<engine::GameObject> field(redOnField->gameObject());
    engine::Ref<engine::GameObject> row(redInRow->gameObject());
    // Punched springs are switched off and their handles stay usable, unlike the merged springs in
    // the last test, whose handles become empty.
    ASSERT_TRUE(runner.stepUntil([&] { return !field->activeSelf() && !row->activeSelf(); }, 120))
        << "both red springs reach the punch slot";
    // The field spring and the row spring count, which makes two; the two reds dropped from the
    // queue add nothing.
    EXPECT_EQ(board->gameManager->Merged, mergedBefore + 2);
    EXPECT_TRUE(blueInRow->gameObject().activeSelf());
    runner.stepSeconds(0.6);
    EXPECT_FALSE(glove->activeSelf()) << "the glove hides after the punch";
}

TEST_F(Punching, TheSpringOnTheSpawnerIsPunchedAndItsQueueSkipsTheColour)
{
    SpawnSpring* spawner = nullptr;
    build([&] { spawner = &board->addSpawner({ 0, 0, 2 }, { 0, 0, -1 }, { ColorOption::Green, ColorOption::Red, ColorOption::Red }); });
    // Waits for spawned() to turn false; from then on spring() is taken to be the spring standing
    // on the spawner.
    ASSERT_TRUE(runner.stepUntil([&] { return !spawner->spawned(); }, 120));
    engine::Ref<engine::GameObject> first(spawner->spring());
    armAll();
    ASSERT_TRUE(SpringTestBoard::tap(runner, *first->getComponent<SpringController>()));
    EXPECT_EQ(spawner->HowMuchSprings(), 1);
    // The queue Green, Red, Red is served from its end, so a red one was standing there. The punch
    // takes that one and the red still queued, which leaves Green.
    EXPECT_EQ(spawner->SpringColors(), (std::vector<std::string> { "Green" }));
    ASSERT_TRUE(runner.stepUntil([&] { return !first->activeSelf(); }, 120)) << "taken off by the punch slot";
    // The next spring shows up as a different object in spring(), so identity is compared and not
    // colour; the colour is checked afterwards.
    ASSERT_TRUE(runner.stepUntil([&] { return spawner->spring() != first.get(); }, 60));
    EXPECT_EQ(spawner->spring()->transform().find("B")->gameObject().getComponent<SpringColor>()->colorName, "Green");
    EXPECT_EQ(spawner->HowMuchSprings(), 0);
}

// Needs neither board nor springs, so it builds its own world with just a canvas and the glove.
TEST(GloveCursor, FollowsThePointerAndHitsOnPress)
{
    engine::World world;
    engine::HeadlessRunner runner(world);
    engine::GameObject* glove = nullptr;
    world.build([&] {
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        glove = &content::buildPunchGloveCursor(world, canvas);
        glove->setActive(true);
    });
    runner.step();
    glm::vec2 centre = world.screenSize() * 0.5f;
    world.input().pushPointerMove(centre + glm::vec2(100, -50));
    // The pointer event is only queued until a frame runs, so the glove's position must be read
    // after this step.
    runner.step();
    glm::vec3 local = glove->transform().localPosition();
    // The glove's local origin is the middle of the screen: a pointer 100 to the right and 50 down
    // gives a positive x and a negative y. Only the signs are checked, as the canvas may scale the
    // distance.
    EXPECT_GT(local.x, 0.0f);
    EXPECT_LT(local.y, 0.0f);
    EXPECT_FLOAT_EQ(local.z, 0.0f);
    runner.pressAt(centre);
    EXPECT_TRUE(glove->getComponent<engine::Animation>()->isPlaying());
    // The press is at the centre, so the glove must have left its earlier offset and be back at x
    // 0.
    EXPECT_NEAR(glove->transform().localPosition().x, 0.0f, 1e-3f);
}

}

namespace {

TEST_F(Tapping, ThreeOfAColourLandInTheRowAndMerge)
{
    std::vector<SpringController*> reds;
    SpringController* blue = nullptr;
    build([&] {
        for (float x : { -3.0f, -1.0f, 1.0f })
            reds.push_back(&fieldSpring(ColorOption::Red, x));
        blue = &fieldSpring(ColorOption::Blue, 3.0f);
    });
    // The landing order gives red slot 1, blue slot 2 and red slot 3. The blue spring between them
    // makes the row regroup before the third red arrives.
    land(*reds[0]);
    land(*blue);
    land(*reds[1]);
    int mergedBefore = board->gameManager->Merged;
    // These handles turn empty when the merged springs are destroyed, which is what the wait below
    // looks for. The plain pointers in `reds` must not be used after that point.
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (auto* red : reds)
        roots.emplace_back(red->gameObject());
    ASSERT_TRUE(SpringTestBoard::tap(runner, *reds[2]));
    ASSERT_TRUE(runner.stepUntil([&] { return !roots[0] && !roots[1] && !roots[2]; }, 240)) << "the three reds merge";
    EXPECT_EQ(board->gameManager->Merged, mergedBefore + 3);
    runner.stepSeconds(0.5);
    EXPECT_EQ(board->slot(2).usedByColor, "Blue") << "the blue spring keeps its slot";
    EXPECT_NEAR(glm::length(blue->trasformB->transform().position() - board->slotObject(2).transform().position()), 0.0f, 1e-4f);
    for (int k : { 1, 3 })
        EXPECT_FALSE(board->slot(k).used);
    // Blue still holds slot 2, but with the reds gone that slot's object has moved to marker 1:
    // the row closes up by moving slots, not by giving the spring a new one.
    EXPECT_NEAR(board->slotObject(2).transform().position().x, SpringTestBoard::markerPoint(1).x, 1e-4f)
        << "the row closes up";
}

}
