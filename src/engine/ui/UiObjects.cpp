/*
 * Builds UI objects in layers: uiObject() makes a child with a UiRect, and uiText() and uiStack()
 * add their component to such an object, centred on the parent. Each returns a reference to what
 * it added last, so callers set the remaining fields on that.
 */
#include "UiObjects.h"

#include "UiRect.h"
#include "UiText.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <string>

namespace engine {

GameObject& uiObject(World& world, const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    auto& object = world.createObject(name, parent);
    auto& rect = object.addComponent<UiRect>();
    // Both anchors at one point make `size` the full size; with the anchors apart it would be
    // added to the span between them.
    rect.setAnchors(anchor, anchor);
    rect.position = position;
    rect.size = size;
    return object;
}

UiText& uiText(World& world, const char* name, GameObject& parent, std::string_view text, float fontSize, glm::vec2 position, glm::vec2 box)
{
    auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, position, box);
    auto& label = object.addComponent<UiText>();
    label.text = std::string(text);
    label.fontSize = fontSize;
    return label;
}

UiStack& uiStack(World& world, const char* name, GameObject& parent, UiAxis axis, glm::vec2 size, float spacing)
{
    // Padding, alignment and fitContent keep UiStack's defaults until the caller changes them.
    auto& stack = uiObject(world, name, parent, { 0.5f, 0.5f }, { 0, 0 }, size).addComponent<UiStack>();
    stack.axis = axis;
    stack.spacing = spacing;
    return stack;
}

}
