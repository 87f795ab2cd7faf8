// The desktop's pictures: an offscreen GL context of SDL's offscreen driver (Mesa through EGL, no display
// needed) with a renderer of its own, made at the first picture and kept for the rest of the run.
#include "OffscreenShot.h"

#include "frontend/Renderer.h"
#include "frontend/Window.h"

namespace app {

struct OffscreenShot::Context {
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<frontend::Renderer> renderer;

    ~Context()
    {
        // The renderer's GL objects go before their context.
        renderer.reset();
        window.reset();
    }
};

OffscreenShot::OffscreenShot() = default;

OffscreenShot::~OffscreenShot() = default;

engine::Result<frontend::Renderer*> OffscreenShot::renderer(glm::ivec2 pixels)
{
    if (!m_context) {
        frontend::WindowOptions options;
        options.width = pixels.x;
        options.height = pixels.y;
        options.resizable = false;
        options.vsync = false;
        auto opened = frontend::Window::open(options, true);
        if (!opened)
            return engine::Error { "no offscreen picture can be drawn: " + opened.error() };
        auto context = std::make_unique<Context>();
        context->window = std::move(opened).value();
        context->renderer = std::make_unique<frontend::Renderer>();
        m_context = std::move(context);
    }
    m_context->window->resize(pixels.x, pixels.y);
    return m_context->renderer.get();
}

}
