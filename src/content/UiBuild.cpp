/*
 * Puts UI objects and sound sources into a scene, laying the theme's colours and proportions over
 * the engine's plain builders. Buttons get their label from sizedText, which calls addText for the
 * style and then swaps the box. No state is kept between calls, and each function returns a
 * reference to what it made, so the caller can go on adjusting it.
 */
#include "UiBuild.h"

#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTransition.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <string>

namespace content {

engine::UiText& addText(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text,
    float fontSize, glm::vec2 position)
{
    // The box is 1.6 times the font size high: a size of 56 gives 900 x 89.6.
    engine::UiText& label = engine::uiText(world, name, parent, text, fontSize, position, { 900, fontSize * 1.6f });
    label.color = palette::kText;
    label.outlineColor = palette::kTextOutline;
    // The outline is 7% of the font size within 2 to 6 pixels: 56 gives 3.92, 20 would give 1.4
    // and is raised to 2, and 100 would give 7 and is cut to 6.
    label.outlineWidth = std::clamp(fontSize * 0.07f, 2.0f, 6.0f);
    return label;
}

engine::GameObject& addIcon(engine::World& world, const char* name, engine::GameObject& parent, const char* sprite, glm::vec2 position,
    float size, glm::vec4 color)
{
    auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, position, { size, size });
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::Sprite;
    image.sprite = sprite;
    image.color = color;
    // An icon laid over a button must let the press through to the button.
    image.raycastTarget = false;
    return object;
}

engine::UiButton& addButton(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text,
    glm::vec2 position, glm::vec4 color, glm::vec2 size, float fontSize)
{
    auto& object = uiObject(world, name, parent, { 0.5f, 0.5f }, position, size);
    auto& image = object.addComponent<engine::UiImage>();
    image.shape = engine::UiShape::RoundedRectangle;
    image.color = color;
    auto& button = object.addComponent<engine::UiButton>();
    // The label's box is the button's: a long label wraps inside it instead of running over its edges.
    sizedText(world, "Label", object, text, fontSize, { 0, 0 }, size);
    return button;
}

engine::GameObject& addPanel(engine::World& world, const char* name, engine::GameObject& canvas, glm::vec4 color)
{
    auto& object = world.createObject(name, canvas);
    // The panel has no size of its own; it takes that of the canvas it hangs under.
    object.addComponent<engine::UiRect>().fillParent();
    object.addComponent<engine::UiImage>().color = color;
    // A canvas of its own above the scene's: the panel covers every HUD text and notice, whenever they were
    // made, and takes presses before them.
    object.addComponent<engine::Canvas>().setSortOrder(kPanelSortOrder);
    object.addComponent<engine::UiTransition>();
    return object;
}

engine::AudioSource& addSound(engine::World& world, const char* name, const char* clip, bool loop)
{
    auto& source = world.createObject(name).addComponent<engine::AudioSource>();
    source.setClip(engine::AudioSynth::standardClip(clip));
    source.setLoop(loop);
    return source;
}

engine::UiImage& image(engine::GameObject& object, glm::vec4 color, engine::UiShape shape)
{
    auto& img = object.addComponent<engine::UiImage>();
    img.shape = shape;
    img.color = color;
    return img;
}

engine::UiText& sizedText(engine::World& world, const char* name, engine::GameObject& parent, std::string_view text, float size,
    glm::vec2 at, glm::vec2 box)
{
    engine::UiText& t = addText(world, name, parent, text, size, at);
    // Only the size changes here; the position and the text style stay as addText set them.
    t.gameObject().getComponent<engine::UiRect>()->size = box;
    return t;
}

}
