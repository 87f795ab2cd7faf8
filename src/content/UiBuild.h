// UiBuild: the small steps every scene builder takes to lay out its UI and sounds, in one place.
//
// Positions and sizes are in reference pixels of the canvas (1080 x 1920); an anchor of (0.5, 0.5) centres
// the object on its parent. A text gets a box wide enough for a line of its size.
#pragma once

#include "Theme.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiObjects.h"

#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class AudioSource;
class GameObject;
class UiButton;
class UiText;
class World;
}

namespace content {

inline constexpr glm::vec4 kButtonGreen = palette::kButtonGo;
// The boxes of the menu's top bar and of every counter: dark enough for white text on any background.
inline constexpr glm::vec4 kTopBarBox { 0.08f, 0.09f, 0.2f, 0.88f };
// Full-screen panels draw (and take presses) above the scene's own canvas.
inline constexpr int kPanelSortOrder = 10;
// The band a scene's canvases keep clear along the top for the ad banner (100 high, a phone banner's 50 points
// and a finger's tap), beyond the 48 their top bars already stand below the edge.
inline constexpr float kBannerInset = 52;

using engine::uiObject;
// Texts are white with the theme's dark outline, readable on the board as on a button; a text on a light box
// takes the dark text colour and drops the outline.
engine::UiText& addText(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text,
    float fontSize, glm::vec2 position = { 0, 0 });
// A procedural picture ("coin", "heart", "ticket", "glove", "key", "clock", "lock", …) that takes no presses.
engine::GameObject& addIcon(engine::World& world, const char* name, engine::GameObject& parent, const char* sprite, glm::vec2 position,
    float size, glm::vec4 color);
// A rounded button with a centred label.
engine::UiButton& addButton(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text,
    glm::vec2 position, glm::vec4 color = kButtonGreen, glm::vec2 size = { 620, 150 }, float fontSize = 56);
// A full-canvas backdrop on a canvas of its own above the scene's, shown and hidden by activation; it pops
// in when shown (UiTransition; its hide() shrinks it away).
engine::GameObject& addPanel(engine::World& world, const char* name, engine::GameObject& canvas, glm::vec4 color);
// A flat image of `color` on `object`, rounded by default.
engine::UiImage& image(engine::GameObject& object, glm::vec4 color, engine::UiShape shape = engine::UiShape::RoundedRectangle);
// addText with its box set to `box`, so long labels wrap and centre inside it.
engine::UiText& sizedText(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text, float size,
    glm::vec2 at, glm::vec2 box);
// A root object with an AudioSource playing one of the synthesised standard clips.
engine::AudioSource& addSound(engine::World& world, const char* name, const char* clip, bool loop = false);

}
