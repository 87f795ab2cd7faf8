#include "LoadingScene.h"

#include "Theme.h"
#include "UiBuild.h"

#include "game/menus/Loading.h"
#include "game/springs/Rotate.h"

#include "engine/Camera.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace content {

namespace {

// Degrees per frame: a full turn in a second at 60 frames per second.
constexpr float kLoadingMarkSpeed = -6.0f;

// A coil's open ring under the label that turns while the next scene loads, so a slow load reads as work
// going on rather than a hung screen. Its root is tipped towards the camera, so the turn about its own y
// axis is a turn in the picture's plane.
void addLoadingMark(engine::World& world)
{
    auto& mark = world.createObject("LoadingMark");
    mark.transform().setLocalPosition({ 0, -1.6f, 10 });
    mark.transform().setLocalRotation(engine::eulerDegrees(-90, 0, 0));
    auto& spin = mark.addComponent<Rotate>();
    engine::set(spin, &Rotate::speed, kLoadingMarkSpeed);
    auto& ring = world.createObject("LoadingRing", mark);
    ring.addComponent<engine::MeshRenderer>(engine::makeRingSegment(0.55f, 0.8f, 0.25f, 270, 48, 6), springMaterial(ColorOption::Yellow));
}

}

void buildLoadingScene(engine::World& world, bool applicationStart)
{
    auto& object = world.createObject("Loading");
    engine::set(object.addComponent<Loading>(), &Loading::firstLoadScreen, applicationStart);
    // The theme's sky behind the title while the next scene loads.
    auto& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>().setBackgroundGradient(palette::kSkyTop, palette::kSkyBottom);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    addText(world, "Title", canvas, "Coilix", 160, { 0, 160 });
    auto& label = world.createObject("LoadingText", canvas);
    auto& rect = label.addComponent<engine::UiRect>();
    rect.size = { 900, 120 };
    auto& text = label.addComponent<engine::UiText>();
    text.text = "Loading...";
    text.outlineWidth = 4;
    text.outlineColor = palette::kTextOutline;
    addLoadingMark(world);
}

}
