// RenderTarget: the multisampled framebuffer a frame is drawn into, resolved onto the window's own.
//
// Edges of thin geometry (the rings of a spring) crawl and shimmer without anti-aliasing, so the frame is
// drawn with up to four samples a pixel and resolved with one blit. A driver that offers no multisampled
// framebuffer (or refuses the one asked for) gets a single-sampled draw straight into the window's
// framebuffer instead: the same picture with hard edges, announced once in the log.
#pragma once

#include "GlApi.h"
#include <glm/vec2.hpp>

namespace frontend {

class RenderTarget {
public:
    // Needs a current GL context. `wantedSamples` is clamped to what the driver offers; below 2 means none.
    explicit RenderTarget(int wantedSamples = 4);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds the framebuffer to draw this frame into (made or resized on demand).
    void begin(glm::ivec2 pixelSize);
    // Copies the frame onto the window's framebuffer, which is left bound.
    void resolve();
    // Samples per pixel of the frames drawn: 1 without multisampling.
    int samples() const { return m_multisampled ? m_samples : 1; }

private:
    bool allocate(glm::ivec2 size);
    void release();

    int m_samples { 1 };
    bool m_multisampled { false };
    bool m_failed { false };
    glm::ivec2 m_size { 0 };
    GLuint m_framebuffer { 0 };
    GLuint m_color { 0 };
    GLuint m_depth { 0 };
};

}
