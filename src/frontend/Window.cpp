/*
 * Bundles SDL's video subsystem, a window and its GL context into one object that open() builds
 * step by step and the destructor takes down in reverse. Because the object exists from the first
 * step, an early error return releases whatever was made so far. The driver SDL really picked, not
 * the caller's wish, decides whether the window counts as offscreen. displayAvailable() answers
 * beforehand and leaves the video subsystem as it found it.
 */
#include "Window.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>

namespace frontend {

namespace {

// Null gives false: getenv returns it for an unset variable, and SDL for a driver when video is
// not initialised.
bool headlessDriver(const char* name)
{
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}

bool displayAvailable()
{
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (headlessDriver(forced))
        return false;
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL falls back to its offscreen driver by itself when nothing else initialises.
    bool real = !headlessDriver(SDL_GetCurrentVideoDriver());
    // Undo only the start made above; video that was already up belongs to someone else.
    if (!wasUp)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

engine::Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options, bool offscreen)
{
    std::unique_ptr<Window> window(new Window);
    // SDL reads this hint while video initialises, so it has to be set first; if video is already
    // up, the running driver stays.
    if (offscreen && SDL_WasInit(SDL_INIT_VIDEO) == 0)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return engine::Error { std::string("video initialisation failed: ") + SDL_GetError() };
        // Set only after a successful init, so the destructor never quits a subsystem this window
        // did not start.
        window->m_ownsVideo = true;
    }
    window->m_offscreen = headlessDriver(SDL_GetCurrentVideoDriver());
    // GL attributes must precede SDL_CreateWindow and SDL_GL_CreateContext, which read them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !window->m_offscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (window->m_offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, flags);
    if (!window->m_window)
        return engine::Error { std::string("window creation failed: ") + SDL_GetError() };
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context)
        return engine::Error { std::string("no OpenGL 3.3 core context: ") + SDL_GetError() };
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    // epoxy reports the version of the current context as major * 10 + minor, so 3.3 is 33; it
    // needs the MakeCurrent above.
    if (epoxy_gl_version() < 33)
        return engine::Error { "OpenGL 3.3 is not available" };
    window->setVsync(options.vsync);
    return window;
}

Window::~Window()
{
    // The context goes before its window, and the video subsystem last. Each handle is tested
    // because open() can fail between steps.
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::pointSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return { w, h };
}

glm::ivec2 Window::pixelSize() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return { w, h };
}

// The swap interval applies to the current context, so open() calls this only after making its own
// current.
void Window::setVsync(bool on)
{
    // Offscreen there is nothing to wait for; a failing request is harmless.
    SDL_GL_SetSwapInterval(on && !m_offscreen ? 1 : 0);
}

void Window::swap()
{
    SDL_GL_SwapWindow(m_window);
}

void Window::resize(int width, int height)
{
    SDL_SetWindowSize(m_window, width, height);
}

}
