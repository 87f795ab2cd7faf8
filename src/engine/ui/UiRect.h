// UiRect: the rectangle of a UI object relative to its parent's rectangle.
//
// Anchors (0..1 of the parent) give the corners a rectangle is pinned to; with both anchors at one point,
// `position` is the pivot's offset from it and `size` the size, in reference pixels of the canvas.
// The object's local position (x, y) adds to `position` and its local scale (x, y) scales the rectangle and
// its children about the pivot, so animations of position and scale move UI too; rotation is not applied.
// An object with a Canvas is the whole screen; objects between without a UiRect pass their parent's through.
// A child of a UiStack is placed by the stack instead (UiStack.h): there only `size` is read, unless it is an
// `overlay`, which lies over its parent by its own anchors (a highlight or a badge over a tile) and takes no
// slot.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct ScreenRect {
    glm::vec2 min { 0 };
    glm::vec2 max { 0 };
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
};

struct UiLayout;

class UiRect final : public Component {
public:
    glm::vec2 anchorMin { 0.5f };
    glm::vec2 anchorMax { 0.5f };
    glm::vec2 pivot { 0.5f };
    glm::vec2 position { 0 };
    glm::vec2 size { 100 };
    bool overlay { false };

    void setAnchors(glm::vec2 min, glm::vec2 max)
    {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretch to the parent's rectangle with the given inset on every side.
    void fillParent(float inset = 0)
    {
        anchorMin = { 0, 0 };
        anchorMax = { 1, 1 };
        position = { 0, 0 };
        size = { -2 * inset, -2 * inset };
    }
    // The rectangle in screen pixels (origin bottom-left), following the parents up to the canvas.
    ScreenRect screenRect() const;
    // Screen pixels per reference pixel inside this rectangle (canvas scale times the local scales).
    float screenScale() const;
};

struct UiLayout {
    ScreenRect rect;
    float scale { 1 };
};
// The layout of a rectangle inside a known parent layout (walks that lay out a whole tree use this).
UiLayout layoutWithin(const UiLayout& parent, const UiRect& rect);
// The layout of any object under a canvas: the rectangle its UiRect gives, or its parent's when it has none.
UiLayout uiLayoutOf(const GameObject& object);

}
