/*
 * Gives the renderer a framebuffer to draw into between begin() and resolve(). The multisampled
 * buffers are made at the first begin() and remade when the size changes. Once multisampling
 * proves unavailable, m_failed stays set and both calls work with framebuffer 0 for the rest of
 * the object's life.
 */
#include "RenderTarget.h"

#include "engine/Log.h"

#include <algorithm>

namespace frontend {

RenderTarget::RenderTarget(int wantedSamples)
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    m_samples = std::min(wantedSamples, static_cast<int>(most));
    // Setting m_failed here means begin() never tries to allocate.
    if (m_samples < 2) {
        m_failed = true;
        engine::Log::info("No multisampling offered by the driver; drawing without anti-aliasing");
    }
}

RenderTarget::~RenderTarget()
{
    release();
}

void RenderTarget::release()
{
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color)
        glDeleteRenderbuffers(1, &m_color);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a repeated release() delete nothing, and the cleared flag sends begin() to
    // framebuffer 0.
    m_framebuffer = m_color = m_depth = 0;
    m_multisampled = false;
}

// Replaces any earlier buffers. Colour and depth use the same sample count, as a complete
// framebuffer requires.
bool RenderTarget::allocate(glm::ivec2 size)
{
    release();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete) {
        // Half-made objects are dropped, so m_multisampled stays false and samples() reports 1.
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        engine::Log::warning("The multisampled framebuffer ({0} samples) was refused; drawing without anti-aliasing", m_samples);
        return false;
    }
    m_multisampled = true;
    m_size = size;
    return true;
}

void RenderTarget::begin(glm::ivec2 pixelSize)
{
    // A frame of unchanged size reuses the buffers; going from 800x600 to 1024x768 remakes them.
    // After one refusal no later frame retries, which also keeps the warning to one line.
    if (!m_failed && (!m_multisampled || pixelSize != m_size))
        m_failed = !allocate(pixelSize);
    glBindFramebuffer(GL_FRAMEBUFFER, m_multisampled ? m_framebuffer : 0);
    glViewport(0, 0, pixelSize.x, pixelSize.y);
}

void RenderTarget::resolve()
{
    // Without multisampling the frame was drawn straight into framebuffer 0, which begin() bound.
    if (!m_multisampled)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles match because a multisampled blit cannot scale. Only colour is copied; depth
    // is not needed after the scene.
    glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}
