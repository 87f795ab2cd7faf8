// RenderTarget: the framebuffer a frame's world is drawn into, anti-aliased onto the window's own.
//
// Edges of thin geometry (the rings of a spring) crawl and shimmer without anti-aliasing. On a GPU the frame
// is drawn with up to four samples a pixel and resolved with one blit. A software rasteriser (Mesa's
// llvmpipe and softpipe, SwiftShader) pays for every sample (four samples cost three times one, two as much
// as four), so there the frame is drawn at one sample into a texture and smoothed on its way to the window
// by one full-screen pass of fast approximate anti-aliasing (FXAA): the ring edges look the same to the eye
// for a third of the cost. COILIX_ANTIALIASING=multisample|postprocess|none picks one whatever the driver
// (for comparing pictures and costs). A driver that offers no multisampled framebuffer (or refuses the one
// asked for) gets the post-processed draw; one that refuses that too, a plain draw straight into the window
// with hard edges, announced once in the log.
#pragma once

#include "ShaderProgram.h"

#include "GlApi.h"
#include <glm/vec2.hpp>

namespace frontend {

enum class Antialiasing { Multisample, PostProcess, None };

class RenderTarget {
public:
    // Needs a current GL context. `wantedSamples` is clamped to what the driver offers; below 2 means no
    // anti-aliasing at all.
    explicit RenderTarget(int wantedSamples = 4);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds the framebuffer to draw this frame into (made or resized on demand).
    void begin(glm::ivec2 pixelSize);
    // Copies the frame onto the window's framebuffer, which is left bound.
    void resolve();
    // Samples per pixel of the frames drawn: 1 without multisampling.
    int samples() const { return m_mode == Antialiasing::Multisample && m_framebuffer ? m_samples : 1; }
    Antialiasing mode() const { return m_mode; }

private:
    bool allocate(glm::ivec2 size);
    bool allocateMultisampled(glm::ivec2 size);
    bool allocatePostProcessed(glm::ivec2 size);
    void release();

    Antialiasing m_mode { Antialiasing::Multisample };
    int m_samples { 1 };
    bool m_failed { false };
    glm::ivec2 m_size { 0 };
    GLuint m_framebuffer { 0 };
    GLuint m_color { 0 }; // a multisampled renderbuffer, or the post pass's texture
    GLuint m_depth { 0 };
    ShaderProgram m_smooth;
    GLint m_texel { -1 };
    GLuint m_triangle { 0 }; // the post pass's (empty) vertex array
};

}
