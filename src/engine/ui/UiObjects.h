// UiObjects: the small steps that make UI objects, shared by every layer that builds UI (the game's scenes,
// the ad stand-in's placards).
//
// Positions and sizes are in reference pixels of the canvas (1080 x 1920); an anchor of (0.5, 0.5) centres
// the object on its parent. Under a UiStack only the size is read (the stack places the object).
#pragma once

#include "UiStack.h"

#include <glm/glm.hpp>
#include <string_view>

namespace engine {

class GameObject;
class UiText;
class World;

GameObject& uiObject(World& world, const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A white text without an outline, centred in a box of `box`.
UiText& uiText(World& world, const char* name, GameObject& parent, std::string_view text, float fontSize, glm::vec2 position, glm::vec2 box);
// An object of `size` whose active children stand in a column or a row (UiStack.h).
UiStack& uiStack(World& world, const char* name, GameObject& parent, UiAxis axis, glm::vec2 size, float spacing);

}
