// Window: the SDL2 window with its OpenGL 3.3 core context, or the same without a display (offscreen).
//
// When no display is reachable (no X or Wayland server), SDL's "offscreen" video driver still gives a real
// GL context on Mesa through EGL, so screenshots and tests render the same pixels a window would show.
// Sizes: points are what the window manager measures, pixels what GL draws (more on high-DPI screens).
#pragma once

#include "WindowOptions.h"

#include "engine/Result.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

// True when SDL can reach a real display (not only its offscreen or dummy drivers).
bool displayAvailable();

class Window {
public:
    // Opens a window; with offscreen set, forces SDL's offscreen driver (no display needed). An error saying
    // what failed when no GL 3.3 context can be had.
    static engine::Result<std::unique_ptr<Window>> open(const WindowOptions& options, bool offscreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return m_window; }
    void* glContext() const { return m_context; }
    glm::ivec2 pointSize() const;
    glm::ivec2 pixelSize() const;
    bool offscreen() const { return m_offscreen; }
    void setVsync(bool on);
    void swap();
    // Resizes the drawable; offscreen this is how tests pick a size.
    void resize(int width, int height);

private:
    Window() = default;
    SDL_Window* m_window { nullptr };
    void* m_context { nullptr };
    bool m_offscreen { false };
    bool m_ownsVideo { false };
};

}
