/*
 * Draws a World at the size of its own screen and either saves the pixels as a PNG or lets the
 * screen audit use the renderer. Both paths ask for the renderer first and hand its error on, so
 * without one nothing is drawn or written.
 */
#include "OffscreenShot.h"

#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"

#include "engine/World.h"

#include <vector>

namespace app {

engine::Result<void> OffscreenShot::write(const engine::World& world, const std::string& path)
{
    const glm::ivec2 pixels(world.screenSize());
    auto drawing = renderer(pixels);
    if (!drawing)
        return engine::Error { drawing.error() };
    (*drawing)->render(world, pixels);
    std::vector<std::uint8_t> rgba;
    // This static call names no renderer, so it has to follow the render whose picture it fetches.
    frontend::Renderer::readPixels(pixels, rgba);
    if (!frontend::writePng(path, pixels.x, pixels.y, rgba))
        return engine::Error { "the picture could not be written to " + path };
    return {};
}

engine::Result<frontend::AuditReport> OffscreenShot::audit(engine::World& world)
{
    const glm::ivec2 pixels(world.screenSize());
    auto drawing = renderer(pixels);
    if (!drawing)
        return engine::Error { drawing.error() };
    return frontend::auditScreen(world, **drawing, pixels);
}

}
