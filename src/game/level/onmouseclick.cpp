/*
 * Moves a UI object to the pointer each frame by converting the screen position to canvas units,
 * and switches the object off through a delayed Hitted() call.
 */
#include "game/level/onmouseclick.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

onmouseclick::onmouseclick()
{
    expose("Touched", &onmouseclick::Touched);
    expose("Hitted", &onmouseclick::Hitted);
}

void onmouseclick::start()
{
    // Stops at the nearest canvas above; without one the object keeps its place, but presses still
    // play the animation.
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().getComponent<engine::Canvas>()) {
            canvasRect = &t->gameObject();
            break;
        }
    }
}

void onmouseclick::update()
{
    const engine::Input& input = world().input();
    if (canvasRect) {
        engine::UiLayout layout = engine::uiLayoutOf(*canvasRect);
        // Avoids a division by zero. At scale 1.5, a pointer 300 pixels right of the centre gives
        // a local x of 200.
        float scale = layout.scale > 0 ? layout.scale : 1.0f;
        glm::vec2 local = (input.pointerPosition() - layout.rect.center()) / scale;
        transform().setLocalPosition({ local.x, local.y, 0 });
    }
    if (input.pointerDown() && animation)
        animation->play();
}

void onmouseclick::Touched()
{
    invoke("Hitted", 0.5f);
}

void onmouseclick::Hitted()
{
    gameObject().setActive(false);
}
