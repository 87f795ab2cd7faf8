// DevOverlay: the developer's corner window (F12), drawn with Dear ImGui over the game.
//
// Shows frames per second (smoothed), frame time, object and collider counts and what the renderer drew.
// ImGui only sees events while the overlay is shown, so it never takes the game's taps otherwise.
#pragma once

#include "Renderer.h"

#include <SDL_events.h>

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {
class World;
}

namespace frontend {

class DevOverlay {
public:
    DevOverlay(SDL_Window* window, void* glContext);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    void toggle() { m_visible = !m_visible; }
    // True when ImGui wants the event for itself (a click on the overlay).
    bool handle(const SDL_Event& event);
    void frameTime(float seconds);
    // notes, when set, gives extra lines to show under the figures.
    void draw(engine::World& world, const RenderStats& stats, const std::function<std::vector<std::string>()>& notes = {});
    float framesPerSecond() const { return m_fps; }

private:
    bool m_visible { false };
    float m_fps { 0 };
    float m_frameMs { 0 };
};

}
