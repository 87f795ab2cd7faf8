// The editor's changes to a layout: where a new spring goes, how moves and aims keep to the format's limits,
// how springs are numbered, and that every refusal is a sentence and leaves the layout as it was.
#include "editor/EditorFiles.h"
#include "editor/LayoutEdits.h"

#include "support/CaseName.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using content::LevelLayout;
using editor::Edit;
using editor::SpawnerKind;
using editor::SpringEnd;

LevelLayout withSpawners(std::initializer_list<std::pair<glm::vec3, glm::vec3>> ends)
{
    LevelLayout layout = editor::emptyLevel(20);
    for (const auto& [position, rest] : ends) {
        content::SpawnerLayout spawner;
        spawner.position = position;
        spawner.restPoint = rest;
        spawner.yaw = editor::facingYaw(position, rest);
        spawner.colors = { ColorOption::Red, ColorOption::Red, ColorOption::Red };
        layout.spawners.push_back(spawner);
    }
    return layout;
}

const LevelLayout kOne = withSpawners({ { { 0, 0, 0 }, { 0, 0, 4 } } });

struct PlaceCase {
    const char* name;
    glm::vec3 tap;
    SpawnerKind kind;
    glm::vec3 position;
    glm::vec3 rest;
    float yaw;
};

const PlaceCase kPlaces[] = {
    // Snapped to the half-unit grid; a short spring points away from the player.
    { "short", { 0.2f, 0, 0.3f }, SpawnerKind::Short, { 0, 0, 0.5f }, { 0, 0, 5 }, 0 },
    // Near the far edge it points back, as long as the field allows.
    { "short at the far edge", { -2.1f, 0, 8.8f }, SpawnerKind::Short, { -2, 0, 9 }, { -2, 0, 4.5f }, 180 },
    { "short off the field", { 7, 0, -9 }, SpawnerKind::Short, { 5, 0, -3 }, { 5, 0, 1.5f }, 0 },
    // A bridge runs towards the side with more room, at most its own span.
    { "bridge from the left edge", { -4.6f, 0, 1.1f }, SpawnerKind::Bridge, { -4.5f, 0, 1 }, { 3.1f, 0, 1 }, 90 },
    { "bridge from the right edge", { 5, 0, -1 }, SpawnerKind::Bridge, { 5, 0, -1 }, { -2.6f, 0, -1 }, -90 },
    { "bridge from the middle", { 0, 0, 2 }, SpawnerKind::Bridge, { 0, 0, 2 }, { 5, 0, 2 }, 90 },
};

class PlaceSpawner : public testing::TestWithParam<PlaceCase> { };

TEST_P(PlaceSpawner, StandsWhereTheFormatAllows)
{
    const PlaceCase& c = GetParam();
    Edit placed = editor::placeSpawner(kOne, c.tap, c.kind, ColorOption::Blue);
    ASSERT_TRUE(placed) << placed.error();
    ASSERT_EQ(placed->spawners.size(), 2u);
    const content::SpawnerLayout& made = placed->spawners.back();
    EXPECT_EQ(made.position, c.position);
    EXPECT_EQ(made.restPoint, c.rest);
    EXPECT_FLOAT_EQ(made.yaw, c.yaw);
    EXPECT_EQ(made.colors, std::vector<ColorOption>(editor::kNewSpawnerSprings, ColorOption::Blue));
}

INSTANTIATE_TEST_SUITE_P(LayoutEdits, PlaceSpawner, testing::ValuesIn(kPlaces), testing_support::ByName {});

struct RefusedCase {
    const char* name;
    std::function<Edit(const LevelLayout&)> edit;
    std::string reason;
};

LevelLayout full()
{
    LevelLayout layout = editor::emptyLevel(20);
    for (int i = 0; i < content::kMaxSpawners; ++i) {
        auto placed = editor::placeSpawner(layout, { -4.5f + static_cast<float>(i % 6) * 1.8f, 0, i < 6 ? -3.0f : 4.0f }, SpawnerKind::Short,
            ColorOption::Red);
        layout = *placed;
    }
    return layout;
}

const RefusedCase kRefusals[] = {
    { "a thirteenth spawner", [](const LevelLayout&) { return editor::placeSpawner(full(), { 0, 0, 2 }, SpawnerKind::Short, ColorOption::Red); },
        "a level holds at most 12 spawners" },
    { "a move past the edge", [](const LevelLayout& l) { return editor::moveSpawner(l, 0, { 0, 0, 6 }); },
        "spawner 1 would reach past the field's edge there" },
    { "an aim off the field", [](const LevelLayout& l) { return editor::moveEnd(l, 0, SpringEnd::Rest, { 0, 0, 9.5f }); },
        "that point is off the play field" },
    { "both ends on one point", [](const LevelLayout& l) { return editor::moveEnd(l, 0, SpringEnd::Rest, { 0, 0, 0 }); },
        "a spring's two ends cannot stand on one point" },
    { "no such spawner", [](const LevelLayout& l) { return editor::removeSpawner(l, 3); }, "there is no spawner 4" },
    { "the last spring", [](const LevelLayout&) {
         LevelLayout l = kOne;
         l.spawners[0].colors = { ColorOption::Red };
         return editor::removeSpring(l, 0);
     },
        "a spawner holds at least one spring: erase the spawner instead" },
    { "an eleventh spring", [](const LevelLayout&) {
         LevelLayout l = kOne;
         l.spawners[0].colors.assign(10, ColorOption::Red);
         return editor::addSpring(l, 0, ColorOption::Red);
     },
        "a spawner holds at most 10 springs" },
    // The loader's own rule, in its own words.
    { "locks too far apart", [](const LevelLayout& l) { return editor::toggleLock(*editor::toggleLock(l, 2), 4); },
        "locks: locks on slots 2 and 4 leave places 1, 3 and 5 of the row, too far apart for three springs there to merge (the first and "
        "the last at most 3 places apart)" },
    { "a countdown past an hour", [](const LevelLayout& l) { return editor::setCountdown(l, 4000); },
        "timer.tableSeconds: must be between 1 and 3600, is 4000" },
    { "a scene countdown after level 5", [](const LevelLayout& l) { return editor::setSceneCountdown(l, 30); },
        "only levels 1 to 5 take their countdown from the scene" },
};

class RefusedEdit : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedEdit, SaysWhyAndChangesNothing)
{
    const RefusedCase& c = GetParam();
    const LevelLayout before = kOne;
    Edit edited = c.edit(kOne);
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.error(), c.reason);
    EXPECT_EQ(content::writeLevelLayout(kOne), content::writeLevelLayout(before));
}

INSTANTIATE_TEST_SUITE_P(LayoutEdits, RefusedEdit, testing::ValuesIn(kRefusals), testing_support::ByName {});

// A tap aims: the moved end stops at the longest span. A typed value is exact: the other end gives way.
TEST(LayoutEdits, ASpanPastEightUnitsComesBackAlongItsLine)
{
    Edit aimed = editor::moveEnd(kOne, 0, SpringEnd::Rest, { 0, 0, 9 });
    ASSERT_TRUE(aimed) << aimed.error();
    EXPECT_EQ(aimed->spawners[0].position, glm::vec3(0, 0, 0));
    EXPECT_NEAR(aimed->spawners[0].restPoint.z, 8.0f, 0.01f);
    EXPECT_LE(aimed->spawners[0].restPoint.z, 8.0f);

    Edit typed = editor::moveEnd(kOne, 0, SpringEnd::Rest, { 0, 0, 9 }, true);
    ASSERT_TRUE(typed) << typed.error();
    EXPECT_EQ(typed->spawners[0].restPoint, glm::vec3(0, 0, 9));
    EXPECT_NEAR(typed->spawners[0].position.z, 1.0f, 0.01f);
    EXPECT_GE(typed->spawners[0].position.z, 1.0f);
}

// The spawner turns to face its rest point, whichever end moved, so the file always keeps the yaw rule.
TEST(LayoutEdits, TheSpawnerFacesItsRestPointAfterEveryMove)
{
    Edit turned = editor::moveEnd(kOne, 0, SpringEnd::Rest, { 3, 0, 3 });
    ASSERT_TRUE(turned) << turned.error();
    EXPECT_FLOAT_EQ(turned->spawners[0].yaw, 45);
    Edit moved = editor::moveEnd(*turned, 0, SpringEnd::Spawner, { 3, 0, -1 });
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_FLOAT_EQ(moved->spawners[0].yaw, 0);
    Edit whole = editor::moveSpawner(*moved, 0, { -2, 0, 0 });
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(whole->spawners[0].restPoint, glm::vec3(-2, 0, 4));
    EXPECT_FLOAT_EQ(whole->spawners[0].yaw, 0);
}

// Springs are counted in the order they come out; the file keeps them the other way round.
TEST(LayoutEdits, SpringsAreNumberedInTheOrderTheyComeOut)
{
    LevelLayout layout = kOne;
    layout.spawners[0].colors = { ColorOption::Red, ColorOption::Green, ColorOption::Blue };
    EXPECT_EQ(editor::springsInOrder(layout.spawners[0]), (std::vector<ColorOption> { ColorOption::Blue, ColorOption::Green, ColorOption::Red }));
    Edit painted = editor::paintSpring(layout, 0, 0, ColorOption::Pink);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->spawners[0].colors.back(), ColorOption::Pink) << "the first out is SpringColors<N>";
    Edit added = editor::addSpring(layout, 0, ColorOption::Yellow);
    ASSERT_TRUE(added);
    EXPECT_EQ(editor::springsInOrder(added->spawners[0]).back(), ColorOption::Yellow) << "a new spring comes out last";
    Edit removed = editor::removeSpring(*added, 0);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->spawners[0].colors, layout.spawners[0].colors);
}

// Snapped points are the numbers a designer would write: 3.5, not 3.5000002; 0, not -0.
TEST(LayoutEdits, SnappedPointsWriteAsPlainNumbers)
{
    const glm::vec3 snapped = editor::snapToField({ -3.26f, 1.2f, -0.1f });
    EXPECT_EQ(snapped, glm::vec3(-3.5f, 0, 0));
    EXPECT_FALSE(std::signbit(snapped.z));
    Edit placed = editor::placeSpawner(editor::emptyLevel(8), { 2.6f, 0, -2.8f }, SpawnerKind::Short, ColorOption::Red);
    ASSERT_TRUE(placed);
    Edit typed = editor::moveEnd(*placed, 0, SpringEnd::Spawner, { 2.6f, 0, -2.8f }, true);
    ASSERT_TRUE(typed);
    const std::string text = editor::draftText(*typed, {});
    EXPECT_NE(text.find("2.6"), std::string::npos) << text;
    EXPECT_EQ(text.find("0000"), std::string::npos) << text;
}

TEST(LayoutEdits, AnEmptyLevelIsADraftOfItsNumber)
{
    EXPECT_TRUE(editor::checkedDraft(editor::emptyLevel(3)));
    EXPECT_EQ(editor::emptyLevel(3).sceneTimerSeconds, 0.0f);
    EXPECT_FALSE(editor::emptyLevel(30).sceneTimerSeconds.has_value());
    // The game itself would not play it: a level needs a spawner.
    EXPECT_FALSE(content::parseLevelLayout(content::writeLevelLayout(editor::emptyLevel(3)), "x").ok());
}

TEST(LayoutEdits, APickFindsTheSpringNearestItsLine)
{
    const LevelLayout two = withSpawners({ { { -3, 0, 0 }, { -3, 0, 4 } }, { { -5, 0, 2 }, { 2, 0, 2 } } });
    EXPECT_EQ(editor::spawnerNear(two, { -3.2f, 0, 0.5f }), 0);
    EXPECT_EQ(editor::spawnerNear(two, { 1, 0, 2.3f }), 1);
    // Where they cross, the later one (drawn over the other) wins.
    EXPECT_EQ(editor::spawnerNear(two, { -3, 0, 2 }), 1);
    EXPECT_EQ(editor::spawnerNear(two, { 4, 0, 7 }), -1);
}

}
