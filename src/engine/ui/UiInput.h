// UiInput: the UI's share of the pointer: picks UI elements, presses and clicks buttons, drags sliders.
//
// Installed as the World Input's UI handler, it sees every pointer event before the world does. A press on a
// raycast target (an image or text marked so, or a bare button or slider) is the UI's and never reaches the
// world, even when the element under it handles nothing. Among overlapping elements the topmost wins:
// higher canvas sort order first, then later in the hierarchy (drawn later). The press goes to the nearest
// button, slider or text input at or above the hit. A click is a press and a release both over the same
// interactable button; a slider follows the pointer from press to release; a press on a text input gives it
// the keyboard focus, and any other press takes the focus away, so typed text goes to one input at most.
// A panel shrinking away (UiTransition hiding) takes no presses, so a tap right after a close reaches what it
// uncovers. Rotated UI is not picked.
#pragma once

#include "engine/Handle.h"
#include "engine/Input.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class UiButton;
class UiSlider;
class UiTextInput;
class World;

class UiInput {
public:
    explicit UiInput(World& world)
        : m_world(world)
    {
    }
    // Makes a UiInput, sets it as the world's UI handler (which keeps it alive) and returns it.
    static std::shared_ptr<UiInput> install(World& world);

    // The UI handler: true when the UI takes the event (the world must not see it).
    bool handle(const PointerEvent& event);
    // The text handler: typing for the focused text input, dropped when there is none that takes it.
    void handleText(const TextEdit& edit);
    UiTextInput* focusedTextInput() const;
    // The topmost raycast target under the screen point, or nullptr.
    GameObject* pick(glm::vec2 screenPoint);
    // pick() of each point, with the canvases found once: for a tool that asks about many points of one frame.
    std::vector<GameObject*> pickEach(const std::vector<glm::vec2>& screenPoints);
    // Active canvases, lowest sort order first; ties keep scene order. The order UI is drawn in.
    std::vector<Canvas*> canvasesInDrawOrder() const;

    bool pressing() const { return m_pressing; }

private:
    bool press(glm::vec2 point);
    void move(glm::vec2 point);
    bool release(glm::vec2 point);
    void dragSlider(UiSlider& slider, glm::vec2 point);
    void focus(UiTextInput* input);

    World& m_world;
    Ref<UiButton> m_button;
    Ref<UiSlider> m_slider;
    Ref<UiTextInput> m_focused;
    bool m_pressing { false };
};

}
