#include "OffscreenShot.h"

#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"

#include "engine/World.h"

#include <vector>

namespace app {

OffscreenShot::OffscreenShot() = default;

OffscreenShot::~OffscreenShot()
{
    // The renderer's GL objects go before their context.
    m_renderer.reset();
    m_window.reset();
}

engine::Result<void> OffscreenShot::open(glm::ivec2 pixels)
{
    if (!m_window) {
        frontend::WindowOptions options;
        options.width = pixels.x;
        options.height = pixels.y;
        options.resizable = false;
        options.vsync = false;
        auto opened = frontend::Window::open(options, true);
        if (!opened)
            return engine::Error { "no offscreen picture can be drawn: " + opened.error() };
        m_window = std::move(opened).value();
        m_renderer = std::make_unique<frontend::Renderer>();
    }
    m_window->resize(pixels.x, pixels.y);
    return {};
}

engine::Result<void> OffscreenShot::write(const engine::World& world, const std::string& path)
{
    const glm::ivec2 pixels(world.screenSize());
    if (auto opened = open(pixels); !opened)
        return opened;
    m_renderer->render(world, pixels);
    std::vector<std::uint8_t> rgba;
    frontend::Renderer::readPixels(pixels, rgba);
    if (!frontend::writePng(path, pixels.x, pixels.y, rgba))
        return engine::Error { "the picture could not be written to " + path };
    return {};
}

engine::Result<frontend::AuditReport> OffscreenShot::audit(engine::World& world)
{
    const glm::ivec2 pixels(world.screenSize());
    if (auto opened = open(pixels); !opened)
        return engine::Error { opened.error() };
    return frontend::auditScreen(world, *m_renderer, pixels);
}

}
