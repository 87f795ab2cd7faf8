#include "LoadingScene.h"

#include "game/menus/Loading.h"

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace content {

void buildLoadingScene(engine::World& world, bool applicationStart)
{
    auto& object = world.createObject("Loading");
    object.addComponent<Loading>().firstLoadScreen = applicationStart;
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& label = world.createObject("LoadingText", canvas);
    auto& rect = label.addComponent<engine::UiRect>();
    rect.size = { 900, 120 };
    label.addComponent<engine::UiText>().text = "Loading...";
}

}
