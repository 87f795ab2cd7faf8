/*
 * Checks how a screen point becomes a tap on a world object: the camera's projection and its
 * inverse, the choice of the collider that takes the tap, and the headless runner's refusal to tap
 * what a finger could not reach. The fixture supplies a tagged camera and plates centred on its
 * axis, each writing its pointer events to a shared journal. A tap first goes to the UI handler
 * and, if not taken there, is picked through the main camera, so the journal shows which object
 * received the press and the release.
 */
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/MathUtil.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TapJournal final : public Component {
public:
    explicit TapJournal(std::vector<std::string>& journal)
        : m_journal(journal)
    {
    }
    void onPointerDown() override { m_journal.push_back(name() + " down"); }
    void onPointerUp() override { m_journal.push_back(name() + " up"); }

private:
    std::vector<std::string>& m_journal;
};

// A 1080 x 1920 portrait screen and a main camera at (0, 0, -10) looking along +Z.
class PickingScene : public ::testing::Test {
protected:
    World world;
    HeadlessRunner runner { world };
    std::vector<std::string> journal;
    // These initialisers run in declaration order: the camera object needs the world, and the
    // camera needs its object.
    GameObject& cameraObject = world.createObject("Main Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    glm::vec2 centre { 540, 960 };

    PickingScene()
    {
        // Picking finds its camera by this tag; without it a tap reaches no collider.
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({ 0, 0, -10 });
    }
    // A thin plate on the camera's axis, 0.2 deep by default, so its front face lies at z - 0.1. A
    // smaller z is nearer to the camera.
    GameObject& target(const char* name, float z, const glm::vec3& size = { 1, 1, 0.2f })
    {
        GameObject& object = world.createObject(name);
        object.transform().setPosition({ 0, 0, z });
        object.addComponent<BoxCollider>().setSize(size);
        object.addComponent<TapJournal>(journal);
        return object;
    }
};

// ---- The camera: projection, its inverse and the matrices the renderer uses agree ---------------------------

TEST_F(PickingScene, ScreenPointsRaysAndRenderMatricesAgree)
{
    cameraObject.transform().setPosition({ 1, 6, -9 });
    cameraObject.transform().lookAt({ 0, 0, 1 });
    // The field of view and screen size differ from those the other tests use, so agreement cannot
    // rest on the defaults.
    camera.setFieldOfView(50);
    world.setScreenSize({ 720, 1280 });
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coordinate(-4, 4);
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p(coordinate(rng), coordinate(rng), coordinate(rng) + 2);
        glm::vec3 screen = camera.worldToScreenPoint(p);
        ASSERT_GT(screen.z, 0);
        glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * glm::vec4(p, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // Maps -1..1 to pixels, so the middle of clip space lands on 360, 640. There is no flip:
        // screen y grows upwards, as in clip space.
        glm::vec2 fromMatrices = (glm::vec2(ndc) * 0.5f + 0.5f) * world.screenSize();
        EXPECT_NEAR(fromMatrices.x, screen.x, 0.05f);
        EXPECT_NEAR(fromMatrices.y, screen.y, 0.05f);
        EXPECT_NEAR(clip.w, screen.z, 1e-3f); // eye depth
        EXPECT_GT(ndc.z, -1); // inside the clip range: OpenGL sees it in front
        EXPECT_LT(ndc.z, 1);
        Ray ray = camera.screenPointToRay(glm::vec2(screen));
        glm::vec3 toPoint = p - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        // What remains after removing the part along the ray is the point's distance from it, so
        // the ray through the projected pixel must pass back through the point.
        EXPECT_NEAR(glm::length(toPoint - along * ray.direction), 0, 2e-3f);
    }
}

TEST_F(PickingScene, RightIsRightAndUpIsUp)
{
    EXPECT_NEAR(camera.worldToScreenPoint({ 0, 0, 0 }).x, 540, 1e-3f);
    EXPECT_NEAR(camera.worldToScreenPoint({ 0, 0, 0 }).y, 960, 1e-3f);
    EXPECT_GT(camera.worldToScreenPoint({ 1, 0, 0 }).x, 540);
    EXPECT_GT(camera.worldToScreenPoint({ 0, 1, 0 }).y, 960);
    // The point lies 10 behind the camera, and its negative depth is how a caller can tell.
    EXPECT_LT(camera.worldToScreenPoint({ 0, 0, -20 }).z, 0);
    // The vertical field of view spans the screen height at the given distance.
    float halfHeight = 10 * std::tan(glm::radians(30.0f));
    // With a 60 degree field of view, half the height at distance 10 is 10 * tan(30) = 5.77, which
    // must land on the top edge.
    EXPECT_NEAR(camera.worldToScreenPoint({ 0, halfHeight, 0 }).y, 1920, 0.05f);
    // Pixel 0, 0 is the bottom left corner, so its ray leans left and down.
    Ray corner = camera.screenPointToRay({ 0, 0 });
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_LT(corner.direction.y, 0);
    EXPECT_NEAR(glm::length(corner.direction), 1, 1e-6f);
}

// ---- Picking through stacked colliders ---------------------------------------------------------------

struct StackCase {
    // The flags remove obstacles in front of the one expected to answer; the plates stand at z =
    // 0, 2 and 4.
    const char* name;
    bool frontIgnoresRaycast;
    bool middleDisabled;
    bool middleInactive;
    bool backIsSphere;
    std::vector<std::string> expected;
};

const StackCase kStacks[] = {
    { "NearestTakesIt", false, false, false, false, { "Front down", "Front up" } },
    { "IgnoreRaycastLetsItThrough", true, false, false, false, { "Middle down", "Middle up" } },
    { "DisabledColliderLetsItThrough", true, true, false, false, { "Back down", "Back up" } },
    { "InactiveObjectLetsItThrough", true, false, true, false, { "Back down", "Back up" } },
    { "SpheresArePicked", true, true, false, true, { "Back down", "Back up" } },
};

class StackTest : public PickingScene, public ::testing::WithParamInterface<StackCase> { };

// A tap goes to a single object, so the expected list also shows that nothing behind the winner
// hears it.
TEST_P(StackTest, TapReachesTheNearestPickableCollider)
{
    const StackCase& c = GetParam();
    GameObject& front = target("Front", 0);
    GameObject& middle = target("Middle", 2);
    GameObject& back = world.createObject("Back");
    back.transform().setPosition({ 0, 0, 4 });
    if (c.backIsSphere)
        back.addComponent<SphereCollider>();
    else
        back.addComponent<BoxCollider>();
    back.addComponent<TapJournal>(journal);
    if (c.frontIgnoresRaycast)
        front.setLayer(Layers::IgnoreRaycast);
    if (c.middleDisabled)
        middle.getComponent<BoxCollider>()->setEnabled(false);
    if (c.middleInactive)
        middle.setActive(false);
    runner.tapAt(centre);
    EXPECT_EQ(journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Stacks, StackTest, ::testing::ValuesIn(kStacks),
    [](const ::testing::TestParamInfo<StackCase>& param) { return std::string(param.param.name); });

TEST_F(PickingScene, TapBesideEveryColliderHitsNothingAndNoCameraPicksNothing)
{
    target("Front", 0);
    // At distance 10 one unit covers about 166 pixels, so the plate reaches about 83 from the
    // centre and this point is well outside.
    runner.tapAt({ 900, 1700 });
    EXPECT_TRUE(journal.empty());
    cameraObject.setTag("Untagged");
    runner.tapAt(centre);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.physics().pick(centre), nullptr);
}

TEST_F(PickingScene, UiHitSwallowsTheWorldTap)
{
    target("Front", 0);
    // The centre has y = 960, so this handler claims the tap and the world must not see it.
    world.input().setUiHandler([](const PointerEvent& event) { return event.position.y > 900; });
    runner.tapAt(centre);
    EXPECT_TRUE(journal.empty());
    world.input().setUiHandler([](const PointerEvent&) { return false; });
    runner.tapAt(centre);
    EXPECT_EQ(journal, (std::vector<std::string> { "Front down", "Front up" }));
}

TEST_F(PickingScene, QueriesFilterByLayerAndTriggers)
{
    GameObject& front = target("Front", 0);
    GameObject& volume = target("Volume", 2, { 3, 3, 3 });
    volume.getComponent<BoxCollider>()->setTrigger(true);
    front.setLayer(4);
    Ray ray { { 0, 0, -10 }, { 0, 0, 1 } };
    RaycastHit hit;
    ASSERT_TRUE(world.physics().raycast(ray, 100, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &front);
    // The ray starts at z = -10 and the plate's front face is at -0.1.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
    EXPECT_NEAR(hit.point.z, -0.1f, 1e-4f);
    // Masking out layer 4 skips the front plate; triggers are included by default, so the volume
    // behind it answers.
    ASSERT_TRUE(world.physics().raycast(ray, 100, hit, ~LayerMask::of(4)));
    EXPECT_EQ(&hit.collider->gameObject(), &volume);
    EXPECT_FALSE(world.physics().raycast(ray, 100, hit, ~LayerMask::of(4), false));
    // The limit of 5 ends the ray before the plate at 9.9.
    EXPECT_FALSE(world.physics().raycast(ray, 5, hit));

    auto near = world.physics().overlapSphere({ 0, 0, 0.5f }, 0.45f);
    ASSERT_EQ(near.size(), 2u); // the front plate's back face is 0.4 away; the volume reaches z = 0.5
    EXPECT_EQ(&near[0]->gameObject(), &front);
    EXPECT_EQ(world.physics().overlapSphere({ 0, 0, 0.5f }, 0.45f, LayerMask::All, false).size(), 1u);
    // The front plate is dropped by its layer and the volume by being a trigger, so nothing is
    // left.
    EXPECT_TRUE(world.physics().overlapSphere({ 0, 0, 0.5f }, 0.45f, LayerMask::of(Layers::Default), false).empty());
}

// ---- The headless runner taps objects only where a finger could -----------------------------------------

TEST_F(PickingScene, TapObjectGoesThroughTheCameraWhenTheObjectCanBeSeen)
{
    GameObject& visible = target("Visible", 0);
    visible.transform().setPosition({ 2, 3, 0 });
    ASSERT_TRUE(runner.tapObject(visible));
    EXPECT_EQ(journal, (std::vector<std::string> { "Visible down", "Visible up" }));
    glm::vec3 expected = camera.worldToScreenPoint({ 2, 3, 0 });
    // The runner must aim at the projected position, here about 873, 1459, and not at the screen
    // centre.
    EXPECT_NEAR(world.input().pointerPosition().x, expected.x, 0.5f);
    EXPECT_NEAR(world.input().pointerPosition().y, expected.y, 0.5f);
}

TEST_F(PickingScene, TapObjectRefusesAnObjectBehindAnotherAndTapsNothing)
{
    target("Wall", 0, { 5, 5, 0.2f });
    GameObject& hidden = target("Hidden", 3);
    // The wall hides the object's point, and a refused tap must send nothing, not even to the
    // wall.
    auto tapped = runner.tapObject(hidden);
    ASSERT_FALSE(tapped);
    EXPECT_EQ(tapped.error(), "\"Hidden\" cannot be tapped: the pick at its point finds \"Wall\"");
    EXPECT_TRUE(journal.empty());
}

TEST_F(PickingScene, TapObjectRefusesAnObjectUnderTheUi)
{
    GameObject& visible = target("Visible", 0);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = world.createObject("Panel", canvas);
    panel.addComponent<UiRect>().fillParent();
    // As a raycast target filling its parent, the panel lies over the object's point.
    panel.addComponent<UiImage>().raycastTarget = true;
    auto tapped = runner.tapObject(visible);
    ASSERT_FALSE(tapped);
    EXPECT_EQ(tapped.error(), "\"Visible\" cannot be tapped: the UI object \"Panel\" lies over it");
    // The panel itself is where a finger lands.
    EXPECT_TRUE(runner.tapObject(panel));
    EXPECT_TRUE(journal.empty());
}

TEST_F(PickingScene, TapObjectFindsAChildsCollider)
{
    GameObject& parent = world.createObject("Parent");
    GameObject& child = target("Child", 0);
    child.transform().setParent(&parent.transform(), false);
    // The parent has no collider of its own, so the tap has to be aimed at, and accepted by, the
    // child's.
    ASSERT_TRUE(runner.tapObject(parent));
    EXPECT_EQ(journal, (std::vector<std::string> { "Child down", "Child up" }));
    // With no collider anywhere below it, an object offers nothing to tap.
    EXPECT_FALSE(runner.tapObject(world.createObject("Empty")));
}

TEST_F(PickingScene, ReleaseFollowsThePressEvenWhenThePressMovedTheCollider)
{
    GameObject& tapped = target("Tapped", 0);
    // As a tapped spring part does: on press its collider goes far below the board.
    struct MoveAwayOnPress final : Component {
        void onPointerDown() override { getComponent<BoxCollider>()->setCenter({ 0, -100, 0 }); }
    };
    tapped.addComponent<MoveAwayOnPress>();
    ASSERT_TRUE(runner.tapObject(tapped));
    // The release goes to the object that took the press; picking again at release would find
    // nothing and lose the "up".
    EXPECT_EQ(journal, (std::vector<std::string> { "Tapped down", "Tapped up" }));
    // Confirms that the press really moved the collider out of reach, without which the check
    // above would prove nothing.
    EXPECT_EQ(world.physics().pick(centre), nullptr);
}

}
