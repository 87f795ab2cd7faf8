// UiStack: lays out the active children of its object one after another, down a column or along a row, so
// that no two of them can overlap and none needs a hand-placed position.
//
// Each active child with a UiRect (not marked as an overlay) takes a slot in order: its `size` is what it asks for (reference pixels;
// its anchors, pivot and position are not read), `spacing` stands between slots and `padding` inside the
// stack's edges. Across the axis a child is placed by `crossAlign` (Stretch: it takes the whole inner width
// of a column, the inner height of a row). Along the axis the run of slots sits by `mainAlign`; with
// Stretch the free room is shared out equally among the children that ask for no room along the axis (a
// label beside a fixed badge takes what the badge leaves; a row of such children splits evenly), or among
// all of them when each asks for some. With `fitContent` the stack's own size along its axis is what its children ask for, so a card
// grows with what it holds and shrinks when a child is hidden; one that holds nothing shown takes no slot
// at all (no room, no spacing). A child's local position and scale still
// move and scale it about its slot's centre, for animations.
//
// Limits: no wrapping onto a second line, and no shrinking of children that ask for more room than there
// is: they run past the stack's edge, which the screen audit reports. Column slots run top to bottom.
#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class UiRect;
struct UiLayout;

enum class UiAxis { Vertical, Horizontal };
enum class UiAlign { Start, Center, End, Stretch };

struct UiPadding {
    float left { 0 };
    float right { 0 };
    float top { 0 };
    float bottom { 0 };
    static UiPadding all(float inset) { return { inset, inset, inset, inset }; }
};

class UiStack final : public Component {
public:
    UiAxis axis { UiAxis::Vertical };
    float spacing { 24 };
    UiPadding padding {};
    UiAlign mainAlign { UiAlign::Center };
    UiAlign crossAlign { UiAlign::Center };
    bool fitContent { false };

    // The size the stack asks for inside its own parent: its UiRect's size, with the main axis replaced by
    // the content's when it fits its content.
    glm::vec2 preferredSize() const;
    // The layout of `child` (a child of this stack's object) inside the stack's layout `self`.
    UiLayout layoutChild(const UiLayout& self, const UiRect& child) const;
};

// The size an object asks for in a stack: its UiRect's size, or its own stack's preferred size.
glm::vec2 preferredSizeOf(const GameObject& object);
// The enabled stack that lays out `object` (its parent's), or null.
const UiStack* stackLayingOut(const GameObject& object);

}
