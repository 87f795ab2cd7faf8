// InputBridge: turns SDL events into the World's input and application state.
//
// Mouse and touch both drive the one primary pointer (PrimaryPointer, shared with the browser's front end):
// the first finger down is the pointer until it lifts, other fingers are ignored, and the mouse events SDL
// makes up from touches are dropped (they would press twice). SDL measures y down from the top in window
// points; the World wants pixels with y up from the bottom. Escape and the Android back key are the back key;
// the other keys the game has names for are key presses (KeyPress.h). Focus loss, minimising and going to the
// background reach the World as focus and pause changes.
#pragma once

#include "PrimaryPointer.h"

#include <SDL_events.h>
#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace frontend {

class InputBridge {
public:
    explicit InputBridge(engine::World& world)
        : m_world(world)
        , m_pointer(world)
    {
    }
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void setSizes(glm::ivec2 points, glm::ivec2 pixels)
    {
        m_points = points;
        m_pixels = pixels;
    }
    // Returns true when the event was for the World (input or application state).
    bool handle(const SDL_Event& event);
    glm::vec2 toScreen(float xPoints, float yPoints) const;
    bool pointerHeld() const { return m_pointer.held(); }

private:
    bool handleWindow(const SDL_WindowEvent& event);
    bool handleFinger(const SDL_TouchFingerEvent& event);
    // A key the game has a name for becomes a key press (KeyPress.h), with the modifiers held.
    bool handleKey(const SDL_KeyboardEvent& event);

    engine::World& m_world;
    PrimaryPointer m_pointer;
    glm::ivec2 m_points { 1, 1 };
    glm::ivec2 m_pixels { 1, 1 };
    bool m_paused { false };
};

}
