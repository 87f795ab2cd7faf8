// OffscreenShot: pictures of a headless game, drawn by the real renderer into an offscreen GL context.
//
// On the desktop the context (SDL's offscreen driver, Mesa through EGL: no display needed) is made at the first
// picture and kept for the rest of the run (OffscreenContext.cpp); in a web page the pictures are drawn by the
// page's own renderer on its WebGL2 canvas (web/OffscreenContext.cpp). Pictures are as big as the World's screen, 1080 x 1920 headless, so a point
// in a picture is the point a play script's tap-at names. A picture shows the World as the last frame left it.
#pragma once

#include "frontend/ScreenAudit.h"

#include "engine/Result.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace frontend {
class Renderer;
}

namespace app {

class OffscreenShot {
public:
    OffscreenShot();
    ~OffscreenShot();
    OffscreenShot(const OffscreenShot&) = delete;
    OffscreenShot& operator=(const OffscreenShot&) = delete;

    // Writes the picture as a PNG; an error naming the file or the missing GL context.
    engine::Result<void> write(const engine::World& world, const std::string& path);
    // The screen audit of the World as the last frame left it (ScreenAudit.h), with its picture.
    engine::Result<frontend::AuditReport> audit(engine::World& world);

private:
    // The platform's: the renderer to draw a picture of this size with, its context made on first use.
    engine::Result<frontend::Renderer*> renderer(glm::ivec2 pixels);

    struct Context;
    std::unique_ptr<Context> m_context;
};

}
