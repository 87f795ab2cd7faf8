/*
 * Places the marker once at start, and leaves it alone when the target, camera or parent is
 * missing.
 */
#include "game/springs/SamePosition.h"

#include "engine/World.h"
#include "engine/ui/UiRect.h"

void SamePosition::start()
{
    if (!camera)
        camera = engine::Camera::main(world());
    if (!target || !camera)
        return;
    glm::vec3 screen = camera->worldToScreenPoint(target->transform().position());
    if (screen.z <= 0)
        return;
    engine::Transform* parent = transform().parent();
    if (!parent)
        return;
    engine::UiLayout layout = engine::uiLayoutOf(parent->gameObject());
    float scale = layout.scale > 0 ? layout.scale : 1.0f;
    // A point 300 pixels right of the parent's centre at scale 2 becomes local x 150.
    glm::vec2 local = (glm::vec2(screen) - layout.rect.center()) / scale;
    transform().setLocalPosition({ local.x, local.y, 0 });
}
