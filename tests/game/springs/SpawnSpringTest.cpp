// Spring spawners: the colour queue, removing a colour from it, delivering springs in queue order, drawing
// them onto the rest point, and the next-colour marker.
#include "support/SpawnSpringTestAccess.h"
#include "support/SpringTestBoard.h"

#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/TapThis.h"
#include "game/springs/WhatIsNextColor.h"

#include "game/row/Slot.h"

#include "engine/HeadlessRunner.h"
#include "engine/MeshRenderer.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::SpringTestBoard;
using Colors = std::vector<ColorOption>;
using Names = std::vector<std::string>;

constexpr ColorOption R = ColorOption::Red;
constexpr ColorOption B = ColorOption::Blue;
constexpr ColorOption G = ColorOption::Green;

// The colour is kept on the end object B, not on the spring's root.
std::string colorOf(const engine::GameObject& spring)
{
    return spring.transform().find("B")->gameObject().getComponent<SpringColor>()->colorName;
}

// ---- The queue, without any spring being built -----------------------------------------------------------

struct QueueCase {
    const char* name;
    // How many of the fields go into the queue, counted from the first.
    int howMany;
    Colors fields;
    Names queue;
};

// Counts from 1 to 10 build a queue. A count outside that range gives an empty one and is not cut
// down to the nearest valid number: 11 with ten fields set yields nothing, not ten entries.
const QueueCase kQueueCases[] = {
    { "three colours in field order", 3, { R, B, G }, { "Red", "Blue", "Green" } },
    { "one", 1, { ColorOption::Pink }, { "Pink" } },
    { "only the first N fields count", 2, { R, B, G, G }, { "Red", "Blue" } },
    { "ten", 10, { G, ColorOption::Purple, R, B, ColorOption::DarkBlue, ColorOption::Orange, ColorOption::Yellow, ColorOption::Pink, R, B },
        { "Green", "Purple", "Red", "Blue", "DarkBlue", "Orange", "Yellow", "Pink", "Red", "Blue" } },
    { "none", 0, { R }, {} },
    { "more than ten", 11, { R, R, R, R, R, R, R, R, R, R }, {} },
    { "negative", -2, { R }, {} },
};

class ColourQueue : public ::testing::TestWithParam<QueueCase> { };

TEST_P(ColourQueue, IsBuiltFromTheFieldsWhenTheSpawnerIsCreated)
{
    const QueueCase& c = GetParam();
    engine::World world;
    SpawnSpring* spawner = nullptr;
    // The fields are filled inside the build, so they are in place when the queue is made. No step
    // follows, so the queue has to be ready as soon as the build returns.
    world.build([&] {
        spawner = &world.createObject("Spawner").addComponent<SpawnSpring>();
        spawner->setColorFields(c.fields, c.howMany);
    });
    EXPECT_EQ(spawner->SpringColors(), c.queue) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SpawnSpring, ColourQueue, ::testing::ValuesIn(kQueueCases));

struct RemoveCase {
    const char* name;
    Names queue;
    std::string color;
    Names left;
    int removed;
    // Whether the final queue entry matched before the removal; it does not say whether anything
    // was removed. Two Greens go in the third row although the last entry is Blue.
    bool lastWasTarget;
    // The colour as the log spells it: trimmed, but in the caller's own case, so " red " is
    // reported as "red".
    std::string target;
};

// Blanks at either end and letter case are ignored when matching, while blanks inside a name
// count. Entries that stay keep their exact text, as " Red " does in the last row.
const RemoveCase kRemoveCases[] = {
    { "trimmed and case-blind", { "Red", "Blue", "red" }, " red ", { "Blue" }, 2, true, "red" },
    { "not queued: nothing changes", { "Red", "Blue" }, "Green", { "Red", "Blue" }, 0, false, "Green" },
    { "last entry is another colour", { "Green", "Green", "Blue" }, "GREEN", { "Blue" }, 2, false, "GREEN" },
    { "everything", { "Pink", "Pink" }, "Pink\t", {}, 2, true, "Pink" },
    { "empty queue", {}, "Red", {}, 0, false, "Red" },
    { "blanks inside an entry are kept apart", { " Red ", "Dark Blue" }, "DarkBlue", { " Red ", "Dark Blue" }, 0, false, "DarkBlue" },
};

class RemoveColors : public ::testing::TestWithParam<RemoveCase> { };

TEST_P(RemoveColors, DropsTheColourAndTheBodiesAtTheEndAndSaysSo)
{
    const RemoveCase& c = GetParam();
    engine::World world;
    SpawnSpring* spawner = nullptr;
    world.build([&] { spawner = &world.createObject("Spawner").addComponent<SpawnSpring>(); });
    // The total is one more than the queue, for the spring already on the field. In the first row
    // three queued make a total of 4, and removing two leaves 1 waiting and a total of 2.
    SpawnSpringTestAccess::setQueue(*spawner, c.queue, static_cast<int>(c.queue.size()) + 1);

    // Created after the set-up, because the whole log is compared below and an earlier message
    // would break the match.
    engine::CapturingLog log;
    spawner->RemoveColors(c.color);

    EXPECT_EQ(spawner->SpringColors(), c.left) << c.name;
    EXPECT_EQ(spawner->HowMuchSprings(), static_cast<int>(c.queue.size()) - c.removed);
    EXPECT_EQ(spawner->counts(), static_cast<int>(c.queue.size()) + 1 - c.removed);
    std::string joined;
    for (const auto& entry : c.left)
        joined += (joined.empty() ? "" : ", ") + entry;
    std::string last = c.lastWasTarget ? "True" : "False";
    // The order matters. The last line is written after the removal but must still report the
    // state from before it, so the spawner has to remember that answer.
    std::vector<std::string> expected {
        "Initial count of '" + c.target + "': " + std::to_string(c.removed),
        "Is the last color '" + c.target + "'? " + last,
        "Colors after removal: " + joined,
        "Number of '" + c.target + "' removed: " + std::to_string(c.removed),
        "Updated HowMuchSprings: " + std::to_string(spawner->HowMuchSprings()),
        "Was the last color '" + c.target + "' before removal? " + last,
    };
    std::vector<std::string> written;
    for (const auto& line : log.lines())
        written.push_back(line.text);
    // Comparing the full list also catches an additional, missing or reordered message.
    EXPECT_EQ(written, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SpawnSpring, RemoveColors, ::testing::ValuesIn(kRemoveCases));

// ---- Spawners with real springs on a board ----------------------------------------------------------------

class Spawning : public ::testing::Test {
protected:
    Spawning()
        : runner(world, 1.0f / 60.0f)
    {
    }

    // Uses a rest point three units from the spawner unless a test asks for another.
    SpawnSpring& build(const Colors& colors, glm::vec3 rest = { 0, 0, -1 })
    {
        world.build([&] {
            board.emplace(world);
            spawner = &board->addSpawner({ 0, 0, 2 }, rest, colors);
        });
        return *spawner;
    }

    // Returns one entry per spring part, in the order of springParts, so index 0 is the tap target
    // of the first part.
    std::vector<TapThis*> tapTargets(const engine::GameObject& spring) const
    {
        std::vector<TapThis*> result;
        auto* mesh = spring.transform().find("A/Spring")->gameObject().getComponent<SpringMesh>();
        for (const auto& part : mesh->springParts)
            result.push_back(part->transform().find("spring")->gameObject().getComponent<TapThis>());
        return result;
    }

    engine::World world;
    engine::HeadlessRunner runner;
    std::optional<SpringTestBoard> board;
    SpawnSpring* spawner { nullptr };
};

TEST_F(Spawning, BuildsEveryBodyShowsTheFirstAndColoursItFromTheQueueEnd)
{
    build({ R, B, G });
    runner.step();
    // Three colours make three bodies at once; the waiting ones are built but inactive.
    ASSERT_EQ(spawner->SpawnedSprings().size(), 3u);
    EXPECT_TRUE(spawner->SpawnedSprings()[0]->activeSelf());
    EXPECT_FALSE(spawner->SpawnedSprings()[1]->activeSelf());
    EXPECT_FALSE(spawner->SpawnedSprings()[2]->activeSelf());
    // The colour comes off the end of the queue: Red, Blue, Green shows Green and leaves Red and
    // Blue.
    EXPECT_EQ(colorOf(*spawner->SpawnedSprings()[0]), "Green");
    EXPECT_EQ(spawner->SpringColors(), (Names { "Red", "Blue" }));
    // HowMuchSprings covers the waiting springs, while counts also includes the one on the field:
    // 2 and 3 here.
    EXPECT_EQ(spawner->HowMuchSprings(), 2);
    EXPECT_EQ(spawner->counts(), 3);
    // No count text is linked on this board, and the spawner has to run without one.
    EXPECT_EQ(spawner->springsText.get(), nullptr);
    for (const auto& body : spawner->SpawnedSprings()) {
        auto* mesh = body->transform().find("A/Spring")->gameObject().getComponent<SpringMesh>();
        EXPECT_EQ(mesh->springParts.size(), 50u) << "every body, shown or waiting, has its parts";
        for (TapThis* tap : tapTargets(*body))
            EXPECT_TRUE(tap->startedON()) << "every tap target has its scene links";
    }
}

TEST_F(Spawning, ShowsWaitingBodiesFromTheLastBuiltInReverseFieldOrder)
{
    build({ R, B, G });
    runner.step();
    std::vector<std::string> shown { colorOf(*spawner->spring()) };
    std::vector<engine::GameObject*> bodies { spawner->spring() };
    // Runs twice here, as the number waiting goes from 2 to 1 to 0.
    while (spawner->HowMuchSprings() > 0) {
        spawner->ActiveNextSpring();
        runner.step();
        shown.push_back(colorOf(*spawner->spring()));
        bodies.push_back(spawner->spring());
    }
    EXPECT_EQ(shown, (Names { "Green", "Blue", "Red" }));
    // Bodies appear in the order 0, 2, 1: the first built is shown at the start, and the rest
    // follow from the back. Colours are taken from the back of the queue as well, which gives
    // Green, Blue, Red.
    EXPECT_EQ(bodies[1], spawner->SpawnedSprings()[2].get());
    EXPECT_EQ(bodies[2], spawner->SpawnedSprings()[1].get());
    EXPECT_TRUE(spawner->SpringColors().empty());
    // The queue is used up, so the 1 is the spring still on the field.
    EXPECT_EQ(spawner->counts(), 1);
}

TEST_F(Spawning, OneSpringLeavesAnEmptyQueue)
{
    build({ ColorOption::Yellow });
    runner.step();
    EXPECT_EQ(colorOf(*spawner->spring()), "Yellow");
    EXPECT_TRUE(spawner->SpringColors().empty());
    // The only spring goes straight onto the field, so none waits while the total stays at 1.
    EXPECT_EQ(spawner->HowMuchSprings(), 0);
    EXPECT_EQ(spawner->counts(), 1);
}

TEST_F(Spawning, PaintsTheShownSpringInItsColour)
{
    build({ R, B });
    // The paint is checked after a short wait, not straight after the first frame.
    runner.stepSeconds(0.2);
    auto* mesh = spawner->spring()->transform().find("A/Spring")->gameObject().getComponent<SpringMesh>();
    auto* renderer = mesh->springParts[10]->transform().find("spring/WhichOne/Skin0/Ring")->gameObject().getComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->material(), nullptr);
    // Blue is last in the queue and so the first shown; the material's name carries the colour.
    EXPECT_EQ(renderer->material()->name, "SpringBlue");
}

TEST_F(Spawning, DrawsTheSpringOntoItsRestPointBeforeItCanBeTapped)
{
    // A rest point five units from the spawner gives the pull a longer way to cover than the
    // default.
    build({ R, B }, { 0, 0, -3 });
    runner.step();
    auto targets = tapTargets(*spawner->spring());
    EXPECT_TRUE(spawner->spawned());
    // The spring cannot be touched as long as spawned() is true.
    EXPECT_TRUE(targets[0]->canttouch());
    glm::vec3 rest = spawner->MySpringPointB->transform().position();
    // Measured after the first frame, so the comparison spans exactly one further frame: a
    // distance of 4 would become 3.
    float before = glm::length(spawner->SpringPointB()->transform().position() - rest);
    runner.step();
    float after = glm::length(spawner->SpringPointB()->transform().position() - rest);
    EXPECT_NEAR(after, before * 0.75f, 1e-3f) << "a quarter of the remaining distance per frame";
    // The pull ends within one unit of the rest point, not exactly on it. At three quarters per
    // frame a distance of 5 is below 1 after six frames, so 60 leaves ample room.
    ASSERT_TRUE(runner.stepUntil([&] { return !spawner->spawned(); }, 60));
    EXPECT_LT(glm::length(spawner->SpringPointB()->transform().position() - rest), 1.0f);
    for (TapThis* tap : targets)
        EXPECT_FALSE(tap->canttouch());
}

TEST_F(Spawning, SwitchesTheEndColliderOnHalfASecondAfterShowing)
{
    build({ R });
    runner.step();
    auto* collider = spawner->SpringPointB()->getComponent<engine::BoxCollider>();
    // With the first frame this makes about 0.47 s, just short of the half second; the next 0.1 s
    // goes past it.
    runner.stepSeconds(0.45);
    EXPECT_FALSE(collider->enabled());
    runner.stepSeconds(0.1);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(Spawning, ReleasesTheNextSpringOnceTheTappedOneHasLeftTheSpot)
{
    build({ R, B, G });
    runner.step();
    // Tapping is blocked while the spring is being drawn out, so the test waits for that to end.
    ASSERT_TRUE(runner.stepUntil([&] { return !spawner->spawned(); }, 120));
    runner.step(3);
    // Kept to recognise the moment when the spawner puts another spring on the field.
    engine::GameObject* first = spawner->spring();
    // Part 20 lies well inside the 50 parts; its child "spring" carries the tap target.
    ASSERT_TRUE(runner.tapObject(first->transform().find("A/Spring")->gameObject().getComponent<SpringMesh>()->springParts[20]->transform().find("spring")->gameObject()));
    EXPECT_TRUE(board->slot(1).used);
    // The test does not call ActiveNextSpring here: the spawner must notice by itself that the
    // spot is clear, within 30 frames or half a second.
    ASSERT_TRUE(runner.stepUntil([&] { return spawner->spring() != first; }, 30)) << "the next spring comes out";
    EXPECT_EQ(colorOf(*spawner->spring()), "Blue");
    EXPECT_EQ(spawner->HowMuchSprings(), 1);
}

TEST_F(Spawning, CountTextShowsTheSpringsStillWaiting)
{
    // Built by hand instead of through build(), so the text is linked before the spawner runs its
    // first frame.
    world.build([&] {
        board.emplace(world);
        spawner = &board->addSpawner({ 0, 0, 2 }, { 0, 0, -1 }, { R, B, G });
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::set(*spawner, &SpawnSpring::springsText, world.createObject("Count", canvas).addComponent<engine::UiText>());
    });
    runner.step(2);
    // Three springs with one on the field leave 2; the text follows HowMuchSprings and not counts.
    EXPECT_EQ(spawner->springsText->text, "2");
    spawner->ActiveNextSpring();
    runner.step();
    EXPECT_EQ(spawner->springsText->text, "1");
}

TEST_F(Spawning, NextColourMarkerShowsTheSpringAfterTheOneOnTheFieldThenGoes)
{
    world.build([&] {
        board.emplace(world);
        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        // The spawner is handed no reference to this object, yet the marker is expected to end up
        // under it, so the name must stay as it is.
        world.createObject("FindOutColors", canvas);
        spawner = &board->addSpawner({ 0, 0, 2 }, { 0, 0, -1 }, { R, B, G });
    });
    runner.step();
    spawner->SpawnDisplayOfNextColor();
    runner.step();
    // Stops the test here if there is no marker, because the lines below go through the pointer.
    ASSERT_TRUE(spawner->whatisNextColor());
    EXPECT_EQ(spawner->uiNextColor()->transform().parent()->gameObject().name(), "FindOutColors");
    EXPECT_EQ(spawner->whatisNextColor()->image->color, indicatorColor(B)) << "Green is on the field, Blue comes next";
    spawner->ActiveNextSpring();
    runner.step();
    // Blue is now on the field and Red is the only one left to announce.
    EXPECT_EQ(spawner->whatisNextColor()->image->color, indicatorColor(R));
    spawner->ActiveNextSpring();
    // Red is out and nothing follows it, so the marker has to go and the display has to switch
    // itself off.
    runner.step(2);
    EXPECT_FALSE(spawner->uiNextColor()) << "the last spring is out";
    EXPECT_FALSE(spawner->startDisplayColor());
}

TEST_F(Spawning, AnUnknownMarkerColourIsAnErrorAndKeepsTheTint)
{
    engine::CapturingLog log;
    WhatIsNextColor* marker = nullptr;
    world.build([&] {
        auto& object = world.createObject("Marker");
        marker = &object.addComponent<WhatIsNextColor>();
        engine::set(*marker, &WhatIsNextColor::image, object.addComponent<engine::UiImage>());
    });
    // A valid colour first, so the check below can tell a kept tint from one that was never set.
    marker->ChangeColor("Pink");
    // Letter case matters here, unlike in RemoveColors: "pink" is not recognised.
    marker->ChangeColor("pink");
    EXPECT_EQ(marker->image->color, indicatorColor(ColorOption::Pink));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Color not recognized"));
}

TEST_F(Spawning, OutOfRangeCountBuildsNothing)
{
    world.build([&] {
        board.emplace(world);
        // No colours are passed, so there is nothing to build.
        spawner = &board->addSpawner({ 0, 0, 2 }, { 0, 0, -1 }, {});
    });
    runner.step();
    EXPECT_TRUE(spawner->SpawnedSprings().empty());
    // The step must also pass without a spring on the field, and none may be reported.
    EXPECT_FALSE(spawner->spring());
}

}
