/*
 * Checks which trigger callbacks colliders get, at which physics step and in which order. Most
 * tests place boxes that carry a ContactRecorder, step the world and compare the shared journal
 * with an expected one; the order in which boxes are created matters, because it decides who is
 * called first. Further tests change the scene from inside a callback, turn and scale boxes
 * through a parent, and set a crowd of moving colliders against a direct test of every pair.
 */
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/MathUtil.h"
#include "engine/OrientedBoxMath.h"
#include "engine/Physics.h"
#include "engine/TriggerPairFinder.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "<step> <own object> <enter|stay|exit> <other object>" for every trigger callback it gets.
class ContactRecorder final : public Component {
public:
    explicit ContactRecorder(Journal& journal)
        : m_journal(journal)
    {
    }
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    // Optional hook through which a test changes the scene in the middle of a callback.
    std::function<void(const std::string& kind, Collider& other)> action;

private:
    void note(const char* kind, Collider& other)
    {
        // The line is written before the action runs, so a callback is on record even if its
        // action disables or destroys something. The count already includes the running step:
        // callbacks of the first step say 1.
        m_journal.push_back(std::to_string(world().fixedStepCount()) + " " + name() + " " + kind + " " + other.name());
        if (action)
            action(kind, other);
    }
    Journal& m_journal;
};

// Frames of exactly one physics step each, so the journal's step numbers are the frames of the table.
class TriggerScene : public ::testing::Test {
protected:
    World world;
    // A frame as long as one fixed step makes each runner step do exactly one physics step.
    HeadlessRunner runner { world, Time::kDefaultFixedDelta };
    Journal journal;

    // Makes an active object with a collider and a recorder. Creation order is registration order,
    // and so the order of the callbacks in the journals below.
    GameObject& box(const char* name, const glm::vec3& position, bool trigger, const glm::vec3& size = glm::vec3(1))
    {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(position);
        auto& collider = object.addComponent<BoxCollider>();
        collider.setSize(size);
        collider.setTrigger(trigger);
        object.addComponent<ContactRecorder>(journal);
        return object;
    }
    void stepOne()
    {
        std::uint64_t before = world.fixedStepCount();
        runner.step();
        // Guards the step numbers in the journals: a frame with no step or with two would shift
        // every later line.
        ASSERT_EQ(world.fixedStepCount(), before + 1);
    }
};

// ---- Enter, stay and exit sequences ----------------------------------------------------------------------

enum class Act { Overlap, MoveAway, MoveTransformAway, DisablePart, EnablePart, DisableVolume, DeactivatePart, ActivatePart, DestroyPart, TogglePart, ClearTrigger };

// A run of five steps with Volume, a trigger, at the origin and Part, a plain box, which starts
// apart from it.
struct SequenceCase {
    const char* name;
    std::map<int, Act> before; // applied before the frame of that step
    Journal expected;
};

// The rows show two ways for a pair to end. Moving apart or clearing the trigger flag sends exit
// to both sides. Disabling, deactivating or destroying one side ends the pair with no exit at all,
// and a side that comes back while overlapping gets a new enter instead of a stay.
const SequenceCase kSequences[] = {
    { "EndsByMovingTheCentre",
        { { 1, Act::Overlap }, { 4, Act::MoveAway } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume", "3 Volume stay Part",
            "3 Part stay Volume", "4 Volume exit Part", "4 Part exit Volume" } },
    { "EndsByMovingTheObject",
        { { 1, Act::Overlap }, { 3, Act::MoveTransformAway } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume", "3 Volume exit Part",
            "3 Part exit Volume" } },
    { "EndsByDisablingThePlainCollider",
        { { 1, Act::Overlap }, { 3, Act::DisablePart } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume" } },
    { "EndsByDisablingTheTrigger",
        { { 1, Act::Overlap }, { 3, Act::DisableVolume } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume" } },
    { "EndsByDeactivation",
        { { 1, Act::Overlap }, { 2, Act::DeactivatePart } },
        { "1 Volume enter Part", "1 Part enter Volume" } },
    { "EndsByDestruction",
        { { 1, Act::Overlap }, { 3, Act::DestroyPart } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume" } },
    { "ReEnabledWhileOverlappingEntersAgain",
        { { 1, Act::Overlap }, { 2, Act::DisablePart }, { 4, Act::EnablePart } },
        { "1 Volume enter Part", "1 Part enter Volume", "4 Volume enter Part", "4 Part enter Volume", "5 Volume stay Part",
            "5 Part stay Volume" } },
    { "ReactivatedWhileOverlappingEntersAgain",
        { { 1, Act::Overlap }, { 2, Act::DeactivatePart }, { 3, Act::ActivatePart } },
        { "1 Volume enter Part", "1 Part enter Volume", "3 Volume enter Part", "3 Part enter Volume", "4 Volume stay Part",
            "4 Part stay Volume", "5 Volume stay Part", "5 Part stay Volume" } },
    { "DisabledAndEnabledBetweenStepsEntersAgain",
        { { 1, Act::Overlap }, { 3, Act::TogglePart } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume stay Part", "2 Part stay Volume", "3 Volume enter Part",
            "3 Part enter Volume", "4 Volume stay Part", "4 Part stay Volume", "5 Volume stay Part", "5 Part stay Volume" } },
    { "NoLongerATriggerSendsExit",
        { { 1, Act::Overlap }, { 2, Act::ClearTrigger } },
        { "1 Volume enter Part", "1 Part enter Volume", "2 Volume exit Part", "2 Part exit Volume" } },
    { "NeverOverlappingSendsNothing", { { 2, Act::MoveAway } }, {} },
};

class TriggerSequenceTest : public TriggerScene, public ::testing::WithParamInterface<SequenceCase> { };

TEST_P(TriggerSequenceTest, JournalMatches)
{
    GameObject& volume = box("Volume", { 0, 0, 0 }, true);
    GameObject& part = box("Part", { 5, 0, 0 }, false);
    // One of the acts destroys the part, so the collider is looked up through a Ref each time it
    // is needed rather than kept.
    Ref<GameObject> partRef(part);
    auto partCollider = [&] { return partRef->getComponent<BoxCollider>(); };
    for (int stepNumber = 1; stepNumber <= 5; ++stepNumber) {
        auto act = GetParam().before.find(stepNumber);
        if (act != GetParam().before.end()) {
            switch (act->second) {
            // Both boxes have sides of 1, so they overlap while their centres are less than 1
            // apart on each axis; 0.6 and 0.2 are, the starting distance of 5 is not.
            case Act::Overlap: part.transform().setPosition({ 0.6f, 0.2f, 0 }); break;
            // Moves the collider's centre and leaves the object where it is; MoveTransformAway
            // does the reverse. Both must end the pair with an exit.
            case Act::MoveAway: partCollider()->setCenter({ 0, -100, 0 }); break;
            case Act::MoveTransformAway: part.transform().setPosition({ 0, 0, 40 }); break;
            case Act::DisablePart: partCollider()->setEnabled(false); break;
            case Act::EnablePart: partCollider()->setEnabled(true); break;
            case Act::DisableVolume: volume.getComponent<BoxCollider>()->setEnabled(false); break;
            case Act::DeactivatePart: part.setActive(false); break;
            case Act::ActivatePart: part.setActive(true); break;
            // The object lives until the end of the coming frame, yet that frame's physics step
            // already sends nothing for it.
            case Act::DestroyPart: world.destroy(part); break;
            case Act::TogglePart:
                // No step runs between the two calls, but disabling is enough to forget the pair:
                // the next step sends enter, with no exit before it.
                partCollider()->setEnabled(false);
                partCollider()->setEnabled(true);
                break;
            case Act::ClearTrigger: volume.getComponent<BoxCollider>()->setTrigger(false); break;
            }
        }
        stepOne();
    }
    // All five steps always run, so a row also proves that nothing follows its last listed line.
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, TriggerSequenceTest, ::testing::ValuesIn(kSequences),
    [](const ::testing::TestParamInfo<SequenceCase>& param) { return std::string(param.param.name); });

// ---- Order and the safety of changes made inside callbacks ---------------------------------------------------

TEST_F(TriggerScene, ExitsComeBeforeEntersBeforeStaysEarlierRegisteredSideFirst)
{
    // First and Third begin inside the volume and Second outside. After the moves, step 2 has one
    // exit, one enter and one stay to send.
    box("Volume", { 0, 0, 0 }, true);
    GameObject& first = box("First", { 0.5f, 0, 0 }, false);
    GameObject& second = box("Second", { 5, 0, 0 }, false);
    GameObject& third = box("Third", { -0.5f, 0, 0 }, false);
    stepOne();
    journal.clear();
    first.transform().setPosition({ 5, 5, 5 });
    second.transform().setPosition({ 0, 0.5f, 0 });
    (void)third;
    stepOne();
    Journal expected { "2 Volume exit First", "2 First exit Volume", "2 Volume enter Second", "2 Second enter Volume",
        "2 Volume stay Third", "2 Third stay Volume" };
    EXPECT_EQ(journal, expected);
}

TEST_F(TriggerScene, CallbackChangesTakeEffectSafely)
{
    GameObject& volume = box("Volume", { 0, 0, 0 }, true);
    GameObject& disabled = box("Disabled", { 0.3f, 0, 0 }, false);
    GameObject& destroyed = box("Destroyed", { -0.3f, 0, 0 }, false);
    GameObject& moved = box("Moved", { 0, 0.3f, 0 }, false);
    GameObject& late = box("Late", { 0, -0.3f, 0 }, false);
    // Disabled before the first step, so it takes no part until the action enables it.
    late.getComponent<BoxCollider>()->setEnabled(false);
    bool done = false;
    // On its first enter the volume disables one part, destroys another, moves a third away and enables a
    // fourth: the first two end silently at once, the move counts next step, the enable joins next step.
    volume.getComponent<ContactRecorder>()->action = [&](const std::string& kind, Collider&) {
        // The volume gets an enter for Moved as well; the flag keeps the changes to the first one.
        if (kind != "enter" || done)
            return;
        done = true;
        disabled.getComponent<BoxCollider>()->setEnabled(false);
        world.destroy(destroyed);
        moved.getComponent<BoxCollider>()->setCenter({ 0, -100, 0 });
        late.getComponent<BoxCollider>()->setEnabled(true);
    };
    stepOne();
    stepOne();
    // Disabled still hears its own enter, because the pair was already being reported when its
    // collider was switched off. Destroyed's pair had not had its turn and is dropped for both
    // sides. Moved enters in step 1 all the same and exits in step 2.
    Journal expected { "1 Volume enter Disabled", "1 Disabled enter Volume", "1 Volume enter Moved", "1 Moved enter Volume",
        "2 Volume exit Moved", "2 Moved exit Volume", "2 Volume enter Late", "2 Late enter Volume" };
    EXPECT_EQ(journal, expected);
    // What remains is the pair of Volume and Late.
    EXPECT_EQ(world.physics().pairCount(), 1u);
}

TEST_F(TriggerScene, DestroyedByAnEarlierStepOfTheSameFrameEndsSilently)
{
    runner.setFrameDelta(2 * Time::kDefaultFixedDelta); // two physics steps per frame
    GameObject& volume = box("Volume", { 0, 0, 0 }, true);
    GameObject& part = box("Part", { 0.2f, 0, 0 }, false);
    volume.getComponent<ContactRecorder>()->action = [&](const std::string& kind, Collider&) {
        if (kind == "enter")
            world.destroy(part);
    };
    // Step 1 sends the enter and marks the part for destruction; step 2 runs in the same frame,
    // while the part still exists, and must send neither stay nor exit.
    runner.step();
    runner.step();
    Journal expected { "1 Volume enter Part", "1 Part enter Volume" };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.physics().pairCount(), 0u);
}

// Thousands of colliders come and go over a long run (a level's springs, every level); the order of the
// callbacks stays the order of registration, and pairs that last through it go on as stays.
TEST_F(TriggerScene, OrderHoldsAfterThousandsOfCollidersCameAndWent)
{
    // Created before the volume, so in this pair the plain box is called first.
    box("Early", { 0, 0, 0 }, false);
    box("Volume", { 0, 0, 0 }, true, glm::vec3(3));
    for (int round = 0; round < 30; ++round) {
        std::vector<GameObject*> passing;
        // Far outside the volume, which reaches 1.5 from the origin: these boxes load the
        // registration without adding a pair.
        for (int i = 0; i < 200; ++i)
            passing.push_back(&box("Passing", { 10, 0, 0 }, false));
        // One step a round, 30 rounds: the two steps compared at the end are numbers 31 and 32.
        stepOne();
        // Gone at the end of the next frame.
        for (GameObject* object : passing)
            world.destroy(*object);
    }
    box("Late", { 0.5f, 0, 0 }, false);
    journal.clear();
    stepOne();
    stepOne();
    // Late's enter comes first in step 31 because enters go before stays. In step 32 both are
    // stays, and the pair with Early, the older collider, leads.
    Journal expected { "31 Volume enter Late", "31 Late enter Volume", "31 Early stay Volume", "31 Volume stay Early",
        "32 Early stay Volume", "32 Volume stay Early", "32 Volume stay Late", "32 Late stay Volume" };
    EXPECT_EQ(journal, expected);
}

TEST_F(TriggerScene, DisabledComponentsHearCallbacksInactiveObjectsDoNot)
{
    GameObject& volume = box("Volume", { 0, 0, 0 }, true);
    // Disabling the recorder stops neither its trigger callbacks nor the action below.
    volume.getComponent<ContactRecorder>()->setEnabled(false);
    GameObject& parent = world.createObject("Parent");
    GameObject& child = box("Child", { 0.2f, 0, 0 }, false);
    child.transform().setParent(&parent.transform());
    GameObject& other = box("Other", { -0.2f, 0, 0 }, false);
    // The volume hides the first part's parent as the part enters: the part's own components hear nothing.
    volume.getComponent<ContactRecorder>()->action = [&](const std::string& kind, Collider& collider) {
        if (kind == "enter" && &collider.gameObject() == &child)
            parent.setActive(false);
    };
    stepOne();
    stepOne();
    // Child has no line: its parent is hidden between the volume's enter and its own, and an
    // inactive object is not called. Its pair is gone in step 2 as well.
    Journal expected { "1 Volume enter Child", "1 Volume enter Other", "1 Other enter Volume", "2 Volume stay Other",
        "2 Other stay Volume" };
    EXPECT_EQ(journal, expected);
    (void)other;
}

// A spring's own volumes must see its own parts, so hierarchy does not filter pairs; one object does.
TEST_F(TriggerScene, PairsAcrossHierarchyCountTwoCollidersOnOneObjectDoNot)
{
    GameObject& spring = box("Spring", { 0, 0, 0 }, false);
    GameObject& checker = box("Checker", { 0, 0.2f, 0 }, true);
    checker.transform().setParent(&spring.transform());
    GameObject& detector = box("Detector", { 0, -0.2f, 0 }, true);
    detector.transform().setParent(&checker.transform());
    // Large enough to reach both other boxes. With Spring it makes a plain pair, which is not
    // tracked, so it adds just the pair with Detector.
    checker.addComponent<BoxCollider>().setSize({ 3, 3, 3 }); // a second, plain collider on the checker itself
    stepOne();
    // A set, because Checker meets Detector with both of its colliders and each pair writes the
    // same text.
    std::set<std::string> seen(journal.begin(), journal.end());
    std::set<std::string> expected { "1 Checker enter Spring", "1 Spring enter Checker", "1 Checker enter Detector",
        "1 Detector enter Checker", "1 Detector enter Spring", "1 Spring enter Detector" };
    // The checker's plain collider meets the detector, a different object: that pair is reported too,
    // with the same names; nothing pairs the checker with itself.
    for (const std::string& line : seen)
        EXPECT_EQ(line.find("Checker enter Checker"), std::string::npos) << line;
    for (const std::string& line : expected)
        EXPECT_TRUE(seen.count(line)) << line;
    // Checker's trigger with Spring, Checker's trigger with Detector, Spring with Detector, and
    // Checker's plain box with Detector.
    EXPECT_EQ(world.physics().pairCount(), 4u);
}

TEST_F(TriggerScene, PlainPairsAreNeverTracked)
{
    // The two overlap, so it is the lack of a trigger that keeps the journal empty.
    box("A", { 0, 0, 0 }, false);
    box("B", { 0.2f, 0, 0 }, false);
    stepOne();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.physics().pairCount(), 0u);
}

// ---- Oriented boxes in the world: rotation and scale decide ------------------------------------------------

struct PoseCase {
    const char* name;
    glm::vec3 position;
    // In degrees. A unit box turned 45 about y reaches 0.707 along x, and 0.5 + 0.707 = 1.207
    // spans the distance of 1.15; unturned, the reach is 1.0 and the boxes stay apart.
    glm::vec3 euler;
    // Applied before the turn: 2.4 along x, turned 90 about z, gives a half length of 1.2 along y,
    // and 1.2 + 0.5 = 1.7 spans 1.6.
    glm::vec3 scale;
    // Applied after the child's turn, along the parent's axes: 2 along x gives 1.0 + 0.5 = 1.5,
    // which spans 1.4, while 2 along z leaves the reach along x at 1.0.
    glm::vec3 parentScale;
    // The rods need the turned shape to decide. At 1.05, 1.05 the rod's bounds begin at about
    // 0.31, inside the volume's 0.5, but its centre line crosses the diagonal 1.48 from the origin
    // while the corner is at 0.71. At 0.45, 0.45 it crosses at 0.64 and cuts the corner.
    bool overlaps;
};

// Against a unit trigger at the origin, axis-aligned. The "Touches" cases meet only because of their turn or
// scale; the passing rod has overlapping bounds but stays apart.
const PoseCase kPoses[] = {
    { "TouchesOnlyWhenTurned45", { 1.15f, 0, 0 }, { 0, 45, 0 }, { 1, 1, 1 }, { 1, 1, 1 }, true },
    { "ApartWhenNotTurned", { 1.15f, 0, 0 }, { 0, 0, 0 }, { 1, 1, 1 }, { 1, 1, 1 }, false },
    { "TouchesWhenStretchedAlongTurnedAxis", { 0, 1.6f, 0 }, { 0, 0, 90 }, { 2.4f, 0.2f, 0.2f }, { 1, 1, 1 }, true },
    { "ApartWhenStretchedAcrossTurnedAxis", { 0, 1.6f, 0 }, { 0, 0, 0 }, { 2.4f, 0.2f, 0.2f }, { 1, 1, 1 }, false },
    { "ParentScaleStretchesTurnedChild", { 1.4f, 0, 0 }, { 0, 90, 0 }, { 1, 1, 1 }, { 2, 1, 1 }, true },
    { "ParentScaleStretchesTurnedChildAway", { 1.4f, 0, 0 }, { 0, 90, 0 }, { 1, 1, 1 }, { 1, 1, 2 }, false },
    { "DiagonalRodPassesTheCorner", { 1.05f, 1.05f, 0 }, { 0, 0, -45 }, { 2.0f, 0.1f, 0.1f }, { 1, 1, 1 }, false },
    { "DiagonalRodCutsTheCorner", { 0.45f, 0.45f, 0 }, { 0, 0, -45 }, { 2.0f, 0.1f, 0.1f }, { 1, 1, 1 }, true },
};

class PoseTest : public TriggerScene, public ::testing::WithParamInterface<PoseCase> { };

TEST_P(PoseTest, EnterOnlyWhenTheOrientedBoxesOverlap)
{
    const PoseCase& c = GetParam();
    box("Volume", { 0, 0, 0 }, true);
    GameObject& parent = world.createObject("Parent");
    // The parent carries the case's position and outer scale, the child its turn and own scale, so
    // the two scales act on either side of the turn.
    parent.transform().setPosition(c.position);
    parent.transform().setLocalScale(c.parentScale);
    GameObject& part = box("Part", { 0, 0, 0 }, false);
    // With false the child keeps its local values: its zero position now means the parent's
    // position instead of the world's origin.
    part.transform().setParent(&parent.transform(), false);
    part.transform().setLocalEulerAngles(c.euler);
    part.transform().setLocalScale(c.scale);
    stepOne();
    // After a single step any journal line is an enter, so an empty journal means apart.
    EXPECT_EQ(!journal.empty(), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(Poses, PoseTest, ::testing::ValuesIn(kPoses),
    [](const ::testing::TestParamInfo<PoseCase>& param) { return std::string(param.param.name); });

// ---- Many triggers against many plain colliders, against every pair tested directly ------------------

class TriggerCounter final : public Component {
public:
    // What the callbacks claim is inside this trigger right now; the crowd test compares it with
    // the geometry after each step.
    std::set<Collider*> inside;
    // Counts callbacks out of sequence: an enter for a collider already inside, or a stay or exit
    // for one that is not.
    int errors { 0 };
    void onTriggerEnter(Collider& other) override { errors += inside.insert(&other).second ? 0 : 1; }
    void onTriggerStay(Collider& other) override { errors += inside.count(&other) ? 0 : 1; }
    void onTriggerExit(Collider& other) override { errors += inside.erase(&other) ? 0 : 1; }
};

// The yardstick for the crowd test. It asks bodiesOverlap() about one pair directly, so that test
// checks which pairs are found and reported, not the overlap formula.
bool colliderOverlaps(const Collider& a, const Collider& b)
{
    auto body = [](const Collider& c) {
        PhysicsBody result;
        result.box = c.worldBox();
        // A sphere keeps its box as well and adds its centre and radius.
        if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            result.sphere = true;
            result.sphereCenter = sphere->worldCenter();
            result.sphereRadius = sphere->worldRadius();
        }
        return result;
    };
    return bodiesOverlap(body(a), body(b));
}

TEST_F(TriggerScene, ManyTriggersAgainstManyPlainCollidersMatchEveryPairTested)
{
    // A fixed seed keeps the scene the same from run to run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coordinate(-6, 6);
    std::uniform_real_distribution<float> angle(0, 360);
    std::uniform_real_distribution<float> extent(0.1f, 1.2f);
    std::vector<GameObject*> objects;
    std::vector<TriggerCounter*> counters;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 440; ++i) {
        GameObject& object = world.createObject("Body" + std::to_string(i));
        Collider* collider = nullptr;
        // Gives 40 spheres among the 440 bodies; four of them (60, 170, 280 and 390) are also
        // triggers.
        if (i % 11 == 5) {
            auto& sphere = object.addComponent<SphereCollider>();
            sphere.setRadius(extent(rng));
            collider = &sphere;
        } else {
            auto& boxCollider = object.addComponent<BoxCollider>();
            boxCollider.setSize({ extent(rng), extent(rng), extent(rng) });
            collider = &boxCollider;
        }
        bool trigger = i % 10 == 0; // 44 triggers, some of them meeting each other
        collider->setTrigger(trigger);
        // Plain colliders get a null entry, so that one index fits counters, colliders and objects
        // alike.
        if (trigger)
            counters.push_back(&object.addComponent<TriggerCounter>());
        else
            counters.push_back(nullptr);
        objects.push_back(&object);
        colliders.push_back(collider);
    }
    for (int frame = 0; frame < 12; ++frame) {
        // Most frames drift a little; every fourth frame reshuffles everything.
        float reach = frame % 4 == 3 ? 6.0f : 0.4f;
        for (GameObject* object : objects) {
            // Frame 0 and the reshuffles in frames 3, 7 and 11 draw new places in the whole range.
            // The other frames shift each axis by at most 0.4, so that many pairs last and send
            // stays.
            glm::vec3 p = frame == 0 || reach > 1 ? glm::vec3(coordinate(rng), coordinate(rng), coordinate(rng))
                                                  : object->transform().position() + glm::vec3(coordinate(rng), coordinate(rng), coordinate(rng)) * (reach / 6);
            object->transform().setPosition(p);
            object->transform().setEulerAngles({ angle(rng), angle(rng), angle(rng) });
        }
        stepOne();
        std::size_t expectedPairs = 0;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                if (!colliders[i]->isTrigger() && !colliders[j]->isTrigger())
                    continue;
                bool overlap = colliderOverlaps(*colliders[i], *colliders[j]);
                expectedPairs += overlap ? 1 : 0;
                // A pair counts once but is checked from both sides, since two triggers each keep
                // their own set.
                for (auto [self, other] : { std::pair { i, j }, std::pair { j, i } }) {
                    if (counters[self]) {
                        ASSERT_EQ(counters[self]->inside.count(colliders[other]) == 1, overlap) << "frame " << frame << " pair " << i << "," << j;
                    }
                }
            }
        }
        EXPECT_EQ(world.physics().pairCount(), expectedPairs);
        // Makes sure that enough pairs overlap for the agreement to mean something.
        EXPECT_GT(expectedPairs, 20u);
    }
    for (TriggerCounter* counter : counters) {
        if (counter) {
            // The sets could match the geometry even with a doubled enter or a stray exit; this
            // catches those.
            EXPECT_EQ(counter->errors, 0);
        }
    }
}

}
