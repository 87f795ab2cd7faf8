/*
 * Measures and places the children of a stack. preferredSize() and preferredSizeOf() call each
 * other to measure nested stacks from the inside out, in reference pixels; layoutChild() turns
 * those lengths into screen pixels and finds the slot of one child. Measuring and placing both go
 * through eachSlotChild(), so they agree on which children count. A slot is worked out afresh on
 * every call from all the siblings.
 */
#include "UiStack.h"

#include "UiRect.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Index into a glm::vec2: y for a column, x for a row. The cross axis is 1 minus this.
int mainIndex(UiAxis axis)
{
    return axis == UiAxis::Vertical ? 1 : 0;
}

bool takesSlot(const GameObject& child);

// A stack that fits its content and has nothing shown in it: nothing to make room for.
bool emptyFittingStack(const GameObject& object)
{
    const UiStack* stack = object.getComponent<UiStack>();
    if (!stack || !stack->enabled() || !stack->fitContent)
        return false;
    for (const Transform* child : object.transform().children()) {
        if (takesSlot(child->gameObject()))
            return false;
    }
    return true;
}

// Calls emptyFittingStack(), which calls back here for its own children, so a fitting stack that
// holds only empty fitting stacks takes no slot either. activeSelf() is used, so a stack below an
// inactive parent still measures its content.
bool takesSlot(const GameObject& child)
{
    const UiRect* rect = child.getComponent<UiRect>();
    return child.activeSelf() && !child.isDestroying() && rect && !rect->overlay && !emptyFittingStack(child);
}

template<class Visit>
void eachSlotChild(const GameObject& object, Visit visit)
{
    for (const Transform* child : object.transform().children()) {
        if (takesSlot(child->gameObject()))
            visit(child->gameObject());
    }
}

// `room` is negative when the content is too long. Center then lets it run over equally at both
// ends (-40 gives -20), and End lets it run over at the start.
float alignOffset(UiAlign align, float room)
{
    switch (align) {
    case UiAlign::Start:
    case UiAlign::Stretch:
        return 0;
    case UiAlign::Center:
        return room * 0.5f;
    case UiAlign::End:
        return room;
    }
    return 0;
}

}

glm::vec2 preferredSizeOf(const GameObject& object)
{
    if (const UiStack* stack = object.getComponent<UiStack>(); stack && stack->enabled())
        return stack->preferredSize();
    const UiRect* rect = object.getComponent<UiRect>();
    return rect ? rect->size : glm::vec2(0);
}

const UiStack* stackLayingOut(const GameObject& object)
{
    const Transform* parent = object.transform().parent();
    // An overlay is placed by its own anchors, so it has no stack even under a stacked parent.
    if (const UiRect* rect = object.getComponent<UiRect>(); !parent || (rect && rect->overlay))
        return nullptr;
    const UiStack* stack = parent->gameObject().getComponent<UiStack>();
    return stack && stack->enabled() && !stack->isDestroying() ? stack : nullptr;
}

glm::vec2 UiStack::preferredSize() const
{
    const UiRect* own = gameObject().getComponent<UiRect>();
    glm::vec2 size = own ? own->size : glm::vec2(0);
    if (!fitContent)
        return size;
    int m = mainIndex(axis);
    float content = 0;
    int count = 0;
    eachSlotChild(gameObject(), [&](const GameObject& child) {
        content += preferredSizeOf(child)[m];
        ++count;
    });
    // Spacing stands only between slots. Children of 100 and 60 with spacing 24 and padding of 10
    // at each end make 100 + 60 + 24 + 20 = 204.
    if (count > 1)
        content += spacing * static_cast<float>(count - 1);
    size[m] = content + (axis == UiAxis::Vertical ? padding.top + padding.bottom : padding.left + padding.right);
    return size;
}

UiLayout UiStack::layoutChild(const UiLayout& self, const UiRect& child) const
{
    const int m = mainIndex(axis);
    const int c = 1 - m;
    const float scale = self.scale;
    glm::vec2 innerMin = self.rect.min + glm::vec2(padding.left, padding.bottom) * scale;
    glm::vec2 innerMax = self.rect.max - glm::vec2(padding.right, padding.top) * scale;
    // Padding larger than the stack leaves an inner size of zero, never a negative one.
    glm::vec2 inner = glm::max(innerMax - innerMin, glm::vec2(0));

    // With Stretch the free room goes to the children that ask for none along the axis, or to all of them
    // when every child asks for some.
    float asked = 0;
    int count = 0;
    int flexible = 0;
    eachSlotChild(gameObject(), [&](const GameObject& sibling) {
        float length = preferredSizeOf(sibling)[m];
        asked += length * scale;
        flexible += length <= 0 ? 1 : 0;
        ++count;
    });
    UiLayout out { self.rect, scale };
    float gaps = count > 1 ? spacing * scale * static_cast<float>(count - 1) : 0;
    // Example at scale 1: a row 600 wide inside with spacing 24, a badge of 100 and a label of 0
    // has 600 - 100 - 24 = 476 left. With Stretch the label gets all of it and starts at 124.
    float room = inner[m] - asked - gaps;
    // Without room to spare Stretch shares out nothing, and the children keep the lengths they ask
    // for.
    bool stretch = mainAlign == UiAlign::Stretch && room > 0;
    float share = stretch ? room / static_cast<float>(flexible > 0 ? flexible : count) : 0;
    auto grows = [&](float length) { return stretch && (flexible == 0 || length <= 0); };
    float lead = mainAlign == UiAlign::Stretch ? 0 : alignOffset(mainAlign, room);

    // The slot's start: the children before it, each with its share and a gap.
    float start = lead;
    bool found = false;
    eachSlotChild(gameObject(), [&](const GameObject& sibling) {
        // The visit cannot be stopped early, so the siblings after the child are skipped here;
        // they must not add to its start.
        if (found)
            return;
        if (&sibling == &child.gameObject()) {
            found = true;
            return;
        }
        float length = preferredSizeOf(sibling)[m];
        start += length * scale + (grows(length) ? share : 0) + spacing * scale;
    });
    // A child that takes no slot, such as an inactive one, gets the whole rectangle of the stack.
    if (!found)
        return out;

    glm::vec2 wanted = preferredSizeOf(child.gameObject()) * scale;
    glm::vec2 size(0);
    // Must grow by the same rule as the siblings summed above, or neighbouring slots would overlap
    // or drift apart.
    size[m] = wanted[m] + (grows(wanted[m] / scale) ? share : 0);
    size[c] = crossAlign == UiAlign::Stretch ? inner[c] : wanted[c];
    glm::vec2 corner(0);
    // `corner` is the bottom-left corner and y points up, so a column measures `start` down from
    // the top and takes off the child's height as well.
    if (axis == UiAxis::Vertical)
        corner.y = innerMax.y - start - size.y; // columns run from the top down
    else
        corner.x = innerMin.x + start;
    corner[c] = innerMin[c] + alignOffset(crossAlign, inner[c] - size[c]);

    // The child's own transform still moves and scales it about the slot's centre (pop-ins, beats).
    const Transform& t = child.gameObject().transform();
    glm::vec2 own(t.localScale().x, t.localScale().y);
    glm::vec2 centre = corner + size * 0.5f + glm::vec2(t.localPosition()) * scale;
    glm::vec2 scaled = size * own;
    // Only the drawn rectangle is scaled. The slot keeps its size, so a child that swells does not
    // push its neighbours.
    out.rect.min = centre - scaled * 0.5f;
    out.rect.max = centre + scaled * 0.5f;
    out.scale = scale * 0.5f * (own.x + own.y);
    return out;
}

}
