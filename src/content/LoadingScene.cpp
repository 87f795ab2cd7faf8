/*
 * Builds a small scene from three roots: the object that carries the Loading component, a camera
 * that paints a sky gradient, and a canvas with the title and a label under it.
 */
#include "LoadingScene.h"

#include "Theme.h"
#include "UiBuild.h"

#include "game/menus/Loading.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace content {

void buildLoadingScene(engine::World& world, bool applicationStart)
{
    auto& object = world.createObject("Loading");
    object.addComponent<Loading>().firstLoadScreen = applicationStart;
    // The theme's sky behind the title while the next scene loads.
    auto& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<engine::Camera>().setBackgroundGradient(palette::kSkyTop, palette::kSkyBottom);
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    addText(world, "Title", canvas, "Coilix", 160, { 0, 160 });
    auto& label = world.createObject("LoadingText", canvas);
    auto& rect = label.addComponent<engine::UiRect>();
    // Only the size is set, so the label stays at the rect's default position, while the title is
    // given an offset of 160.
    rect.size = { 900, 120 };
    auto& text = label.addComponent<engine::UiText>();
    text.text = "Loading...";
    text.outlineWidth = 4;
    text.outlineColor = palette::kTextOutline;
}

}
