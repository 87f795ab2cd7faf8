/*
 * Computes screen rectangles on demand by walking up the parents. uiLayoutOf() and parentLayout()
 * call each other until they reach a Canvas or an object without a parent, and layoutWithin() then
 * places each rectangle on the way back down. Nothing is cached, so a result holds only until a
 * transform, rectangle or stack on the path changes.
 */
#include "UiRect.h"

#include "Canvas.h"
#include "UiStack.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {

glm::vec2 planarScale(const Transform& t)
{
    return { t.localScale().x, t.localScale().y };
}

UiLayout parentLayout(const GameObject& object);

}

UiLayout layoutWithin(const UiLayout& parent, const UiRect& r)
{
    const GameObject& object = r.gameObject();
    // A stack needs `parent` to be the layout of its own object, which is the direct parent here.
    if (const UiStack* stack = stackLayingOut(object))
        return stack->layoutChild(parent, r);
    glm::vec2 pmin = parent.rect.min;
    glm::vec2 psize = parent.rect.size();
    glm::vec2 a0 = pmin + psize * r.anchorMin;
    glm::vec2 a1 = pmin + psize * r.anchorMax;
    glm::vec2 offset = r.position + glm::vec2(object.transform().localPosition());
    // Example for one axis: a parent from 0 to 1000 at scale 2, anchors and pivot 0.5, position 10
    // and size 100 put the pivot at 520 and the rectangle from 420 to 620.
    glm::vec2 pivotPoint = a0 + (a1 - a0) * r.pivot + offset * parent.scale;
    glm::vec2 ownScale = planarScale(object.transform());
    glm::vec2 asked = r.size;
    if (const UiStack* stack = object.getComponent<UiStack>(); stack && stack->enabled() && stack->fitContent)
        asked = stack->preferredSize();
    // The local scale is applied after the pivot point is fixed, so the rectangle grows about its
    // pivot. A negative size shrinks a stretched rectangle: with anchors 0 and 1, size -20 at
    // scale 2 turns 1000 into 960.
    glm::vec2 size = ((a1 - a0) + asked * parent.scale) * ownScale;
    UiLayout out;
    out.rect.min = pivotPoint - size * r.pivot;
    out.rect.max = out.rect.min + size;
    // Children follow the mean of the two axis scales; UI is scaled uniformly in practice.
    out.scale = parent.scale * 0.5f * (ownScale.x + ownScale.y);
    return out;
}

namespace {

UiLayout screenLayout(const GameObject& object, const Canvas* canvas)
{
    glm::vec2 screen = object.world().screenSize();
    if (!canvas)
        return { ScreenRect { { 0, 0 }, screen }, 1.0f };
    float scale = canvas->scaleFactor(screen);
    // Origin bottom-left: the band is taken off the top.
    return { ScreenRect { { 0, 0 }, { screen.x, screen.y - canvas->topInset() * scale } }, scale };
}

UiLayout parentLayout(const GameObject& object)
{
    const Transform* parent = object.transform().parent();
    if (!parent)
        return screenLayout(object, nullptr);
    return uiLayoutOf(parent->gameObject());
}

}

UiLayout uiLayoutOf(const GameObject& object)
{
    // A Canvas ends the walk even when it has parents or a UiRect of its own.
    if (const Canvas* canvas = object.getComponent<Canvas>())
        return screenLayout(object, canvas);
    if (const UiRect* rect = object.getComponent<UiRect>())
        return layoutWithin(parentLayout(object), *rect);
    return parentLayout(object);
}

ScreenRect UiRect::screenRect() const
{
    return uiLayoutOf(gameObject()).rect;
}

float UiRect::screenScale() const
{
    return uiLayoutOf(gameObject()).scale;
}

}
