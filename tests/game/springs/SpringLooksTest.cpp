// How a spring looks: the overlap column and part thickness fitted to its span, the skin the player chose,
// and its colour on every skin.
#include "support/SpringTestBoard.h"

#include "game/springs/CenterBetweenPoints.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/springs/SkinShade.h"
#include "game/springs/SpringMesh.h"
#include "game/springs/WhichOne.h"

#include "engine/Camera.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testing_support::SpringTestBoard;

TEST(SpanFitting, PartThicknessGrowsWithTheSpan)
{
    struct Case {
        float span;
        float thickness;
    };
    const Case cases[] = { { 0, 0.8f }, { 2, 1.0f }, { 10, 1.8f }, { 25, 3.3f } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CenterBetweenPoints::partThickness(c.span), c.thickness) << "span " << c.span;
}

// Fixture with a fresh world per test. Nothing is built in the constructor, so a test can first
// put a skin in the world's store and then call build().
class Looks : public ::testing::Test {
protected:
    Looks()
        : runner(world, 1.0f / 60.0f)
    {
    }

    // Builds a board with one spring and runs two frames, so the parts exist and are fitted before
    // a test reads them. A second call replaces the board, so finish with the reference from an
    // earlier call before building again.
    SpringController& build(const glm::vec3& rear, const glm::vec3& front, ColorOption color = ColorOption::Purple)
    {
        SpringController* spring = nullptr;
        world.build([&] {
            board.emplace(world);
            spring = &board->addSpring(color, rear, front);
        });
        runner.step(2);
        return *spring;
    }

    // The overlap column is looked up by name as a child of the spring; renaming that child breaks
    // the tests that measure it.
    static engine::GameObject& column(SpringController& spring) { return spring.transform().find("CheckingHeight")->gameObject(); }

    // The world is declared first because the runner is constructed on it. Members are destroyed
    // in reverse order, so the board and the runner go before the world they use.
    engine::World world;
    engine::HeadlessRunner runner;
    std::optional<SpringTestBoard> board;
};

TEST_F(Looks, ColumnStandsBetweenTheEndsAndPartsTakeTheThickness)
{
    // The ends lie at z 4 and z -6, so the span is 10 and the midpoint is z -1. The column's z
    // scale equals the span, while the thickness is 0.8 + 1.0 = 1.8.
    SpringController& spring = build({ 0, 0, 4 }, { 0, 0, -6 });
    engine::GameObject& volume = column(spring);
    EXPECT_NEAR(glm::length(volume.transform().position() - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
    EXPECT_NEAR(volume.transform().localScale().x, 0.65f, 1e-5f);
    EXPECT_NEAR(volume.transform().localScale().y, 15.0f, 1e-5f);
    EXPECT_NEAR(volume.transform().localScale().z, 10.0f, 1e-4f);
    for (const auto& part : spring.springmesh->springParts)
        ASSERT_NEAR(part->transform().localScale().y, 1.8f, 1e-5f);

    // Moving the front end to the origin leaves a span of 4. The running frames must then refit
    // the column to 4 and the parts to 0.8 + 0.4 = 1.2, without a rebuild.
    spring.trasformB->transform().setPosition({ 0, 0, 0 });
    runner.stepSeconds(0.2);
    EXPECT_NEAR(volume.transform().localScale().z, 4.0f, 1e-4f);
    EXPECT_NEAR(spring.springmesh->springParts[7]->transform().localScale().y, 1.2f, 1e-5f);
    EXPECT_NEAR(spring.springmesh->springParts[7]->transform().localScale().x, 1.0f, 1e-5f) << "x and z stay";
}

TEST_F(Looks, MenuCopyKeepsItsParts)
{
    SpringController& spring = build({ 0, 0, 4 }, { 0, 0, -6 });
    // With Meniu set, the parts keep the 1.8 they received at span 10 instead of shrinking to 1.2
    // for the new span of 4. The flag holds back the parts alone; the column is still fitted.
    column(spring).getComponent<CenterBetweenPoints>()->Meniu = true;
    spring.trasformB->transform().setPosition({ 0, 0, 0 });
    runner.stepSeconds(0.2);
    EXPECT_NEAR(spring.springmesh->springParts[7]->transform().localScale().y, 1.8f, 1e-5f);
    EXPECT_NEAR(column(spring).transform().localScale().z, 4.0f, 1e-4f) << "the column still follows";
}

TEST_F(Looks, AFingerOnTheSpringPicksOneOfItsTapTargets)
{
    SpringController& spring = build({ 0, 0, 1 }, { 0, 0, -1 });
    auto* camera = engine::Camera::main(world);
    // First, a middle and the last of the 50 parts. Parts lie close together, so the pick may land
    // on a neighbour's target: the test asks for the tag and the owning spring, not for the same
    // part.
    for (int part : { 0, 25, 49 }) {
        auto& target = spring.springmesh->springParts[static_cast<std::size_t>(part)]->transform().find("spring")->gameObject();
        glm::vec3 screen = camera->worldToScreenPoint(target.transform().position());
        engine::GameObject* picked = world.physics().pick(glm::vec2(screen));
        ASSERT_NE(picked, nullptr) << "part " << part;
        EXPECT_TRUE(picked->compareTag("check"));
        EXPECT_EQ(picked->getComponentInParent<SpringController>(), &spring);
    }
}

// Collects one entry per active skin over all parts. Comparing the result with 50 copies of one
// index therefore checks two things at once: a part showing no skin makes the list too short, and
// a part showing two adds a wrong index.
std::vector<int> shownSkins(const SpringController& spring)
{
    std::vector<int> shown;
    for (const auto& part : spring.springmesh->springParts) {
        auto* selector = part->transform().find("spring/WhichOne")->gameObject().getComponent<WhichOne>();
        for (std::size_t i = 0; i < selector->skins.size(); ++i) {
            // Slots of skins that were not built are empty, so the pointer is tested before its
            // active flag.
            if (selector->skins[i] && selector->skins[i]->activeSelf())
                shown.push_back(static_cast<int>(i));
        }
    }
    return shown;
}

TEST_F(Looks, EveryPartWearsTheStoredSkin)
{
    for (int skin : { 2, 8 }) {
        // The store is written before build(), since the selectors take the skin that is stored
        // when the scene is made.
        world.store().setInt("CoilixSkin", skin);
        SpringController& spring = build({ 0, 0, 1 }, { 0, 0, -1 });
        EXPECT_EQ(shownSkins(spring), std::vector<int>(50, skin));
    }
}

TEST_F(Looks, ASkinChosenWhileSpringsAreInPlayWaitsForTheNextScene)
{
    world.store().setInt("CoilixSkin", 2);
    SpringController& spring = build({ 0, 0, 1 }, { 0, 0, -1 });
    // The store now names a skin that this scene did not build. Recheck goes by the index read
    // earlier, while Rechecking looks at the store again; neither may leave a part bare.
    world.store().setInt("CoilixSkin", 1);
    for (WhichOne* selector : world.findObjectsOfType<WhichOne>())
        selector->Recheck();
    EXPECT_EQ(shownSkins(spring), std::vector<int>(50, 2)) << "Recheck shows the skin read before";
    for (WhichOne* selector : world.findObjectsOfType<WhichOne>())
        selector->Rechecking();
    EXPECT_EQ(shownSkins(spring), std::vector<int>(50, 2)) << "skin 1 was not built with this scene";
    // Hiding the skins first gives the last Rechecking something to do: the closing check then
    // depends on skin 2 being shown again, not on it having stayed visible.
    for (WhichOne* selector : world.findObjectsOfType<WhichOne>())
        selector->DisableMain();
    world.store().setInt("CoilixSkin", 2);
    for (WhichOne* selector : world.findObjectsOfType<WhichOne>())
        selector->Rechecking();
    EXPECT_EQ(shownSkins(spring), std::vector<int>(50, 2));
}

TEST_F(Looks, WithoutAStoredSkinTheFirstIsShownAndAMenuSelectorDoesNothing)
{
    SpringController& spring = build({ 0, 0, 1 }, { 0, 0, -1 });
    // A missing key counts as skin 0, so a player who never chose one still sees a full spring.
    EXPECT_EQ(shownSkins(spring), std::vector<int>(50, 0));
    auto* selector = spring.springmesh->springParts[0]->transform().find("spring/WhichOne")->gameObject().getComponent<WhichOne>();
    engine::set(*selector, &WhichOne::Menu, true);
    selector->DisableMain();
    selector->Rechecking();
    EXPECT_TRUE(selector->skins[0]->activeSelf());
    // Clearing Menu and repeating the same DisableMain call shows that the flag alone had kept
    // skin 0 visible.
    engine::set(*selector, &WhichOne::Menu, false);
    selector->DisableMain();
    EXPECT_FALSE(selector->skins[0]->activeSelf());
}

TEST_F(Looks, TheColourReachesEverySkinShownOrNot)
{
    SpringController& spring = build({ 0, 0, 1 }, { 0, 0, -1 }, ColorOption::Orange);
    runner.stepSeconds(0.2);
    for (const auto& part : spring.springmesh->springParts) {
        auto* selector = part->transform().find("spring/WhichOne")->gameObject().getComponent<WhichOne>();
        for (const auto& skin : selector->skins) {
            if (skin) {
                // The true argument includes inactive objects in the search, so a skin that is
                // hidden at the moment must carry the colour too.
                ASSERT_EQ(skin->getComponentInChildren<engine::MeshRenderer>(true)->material()->name, "SpringOrange");
            }
        }
    }
    // The lower-case name matches no colour, and the Orange material is emptied as well. A ring
    // still named SpringOrange has therefore kept its earlier paint.
    spring.springColor->colorName = "orange";
    engine::set(*spring.springColor, &SpringColor::Orange, nullptr);
    spring.springColor->CheckColor();
    auto* any = spring.springmesh->springParts[3]->transform().find("spring/WhichOne/Skin0/Ring")->gameObject().getComponent<engine::MeshRenderer>();
    EXPECT_EQ(any->material()->name, "SpringOrange") << "an unknown name paints nothing";
}

}

namespace {

// Takes the first renderer below the selector, inactive ones included. On a skin with a rim that
// is the coloured ring, because the rim comes second.
engine::MeshRenderer& ringOf(const SpringController& spring, int part)
{
    return *spring.springmesh->springParts[static_cast<std::size_t>(part)]->transform().find("spring/WhichOne")
                ->gameObject().getComponentsInChildren<engine::MeshRenderer>(true).front();
}

TEST_F(Looks, PatternedSkinsShadeTheColourAlongTheChainAndKeepTheirRim)
{
    world.store().setInt("CoilixSkin", 4); // stripes: three parts in the colour, three darker
    SpringController& striped = build({ 0, 0, 1 }, { 0, 0, -1 }, ColorOption::Orange);
    runner.stepSeconds(0.2);
    EXPECT_EQ(ringOf(striped, 0).material()->name, "SpringOrange");
    // Materials are compared by identity: parts of the same stripe share one material object. The
    // pattern repeats after six parts, so 0 to 2 have the plain colour, 3 starts the darker stripe
    // and 6 is plain again.
    EXPECT_EQ(ringOf(striped, 2).material(), ringOf(striped, 0).material());
    EXPECT_NE(ringOf(striped, 3).material(), ringOf(striped, 0).material());
    EXPECT_LT(ringOf(striped, 3).material()->color.r, ringOf(striped, 0).material()->color.r);
    EXPECT_EQ(ringOf(striped, 6).material(), ringOf(striped, 0).material());

    world.store().setInt("CoilixSkin", 6); // chrome: a fixed rim around the coloured ring
    SpringController& chrome = build({ 3, 0, 1 }, { 3, 0, -1 }, ColorOption::Green);
    runner.stepSeconds(0.2);
    auto renderers = chrome.springmesh->springParts[5]->transform().find("spring/WhichOne")->gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    // The name is searched, not compared whole, because the ring may wear a shade of the green
    // instead of the green itself. The rim must keep its own material whatever the spring's colour
    // is.
    EXPECT_NE(renderers[0]->material()->name.find("SpringGreen"), std::string::npos);
    EXPECT_EQ(renderers[1]->material()->name, "Chrome");
}

// Scenes make their colours afresh at each build (the shop's showcase colours): the shades of a colour made
// again are the ones already made, and a new colour never gets the shade of one that is gone.
TEST(SkinShades, FollowTheColourNotWhereItLives)
{
    // The cache outlives a single test, so its size is compared with the count at the start and
    // not with a fixed number.
    const std::size_t before = SkinShade::cachedShades();
    engine::MaterialRef first;
    // Each pass makes a new material object with equal values and lets it go at the end. All 50
    // must yield the same shade, so the cache grows by one, with red at 0.8 * 0.8 = 0.64.
    for (int build = 0; build < 50; ++build) {
        auto colour = engine::makeMaterial("ShowcaseTest", { 0.8f, 0.2f, 0.2f, 1 });
        colour->gloss = 0.6f;
        colour->castsShadow = true;
        auto shade = SkinShade::shaded(colour, 0.8f);
        if (!first)
            first = shade;
        EXPECT_EQ(shade, first) << "build " << build;
    }
    EXPECT_EQ(SkinShade::cachedShades(), before + 1);
    EXPECT_FLOAT_EQ(first->color.r, 0.64f);
    EXPECT_FLOAT_EQ(first->gloss, 0.6f) << "a shade keeps the colour's gloss";
    EXPECT_TRUE(first->castsShadow) << "and its shadow";

    // Red and blue take turns under one name, each released before the next is made, so a new
    // colour may occupy the memory of the last. A cache keyed by name or address could return
    // red's shade for blue; here red gives 0.5 in r and blue 0.5 in b.
    for (int turn = 0; turn < 20; ++turn) {
        const bool red = turn % 2 == 0;
        auto colour = engine::makeMaterial("Turns", red ? glm::vec4 { 1, 0, 0, 1 } : glm::vec4 { 0, 0, 1, 1 });
        auto shade = SkinShade::shaded(colour, 0.5f);
        EXPECT_FLOAT_EQ(shade->color.r, red ? 0.5f : 0.0f) << "turn " << turn;
        EXPECT_FLOAT_EQ(shade->color.b, red ? 0.0f : 0.5f) << "turn " << turn;
    }
}

}
