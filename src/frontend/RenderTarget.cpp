/*
 * Gives each frame a framebuffer to draw into, then puts the picture on the window's, either by a
 * blit that resolves the samples or by a full-screen FXAA pass. The constructor picks the mode;
 * allocate() can still step down from multisampling to the pass, and from there to no framebuffer.
 * In that last state m_framebuffer stays 0, so begin() binds the window's framebuffer itself and
 * resolve() returns at once. Each frame calls begin(), draws, then calls resolve().
 */
#include "RenderTarget.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace frontend {

namespace {

// One triangle larger than the screen, made from the vertex id alone.
const char* kSmoothVertex = R"(void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// FXAA in its compact form: where the luma of a pixel's corners says it lies on an edge, blend along the
// edge's direction (two taps, then four); flat areas keep their pixel. The spans and reductions are the
// usual ones.
const char* kSmoothFragment = R"(uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uFrame, uv).rgb;
    float lumaNW = luma(texture(uFrame, uv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lumaNE = luma(texture(uFrame, uv + vec2(1.0, -1.0) * uTexel).rgb);
    float lumaSW = luma(texture(uFrame, uv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lumaSE = luma(texture(uFrame, uv + vec2(1.0, 1.0) * uTexel).rgb);
    float lumaM = luma(m);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uFrame, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, uv - dir * 0.5).rgb + texture(uFrame, uv + dir * 0.5).rgb);
    float lumaB = luma(b);
    fragColor = vec4((lumaB < lumaMin || lumaB > lumaMax) ? a : b, 1.0);
}
)";

// A browser names itself as the renderer ("WebKit WebGL") and tells the real one only under WebGL's own name
// for it (UNMASKED_RENDERER_WEBGL, which a desktop driver does not know and answers with nothing).
constexpr GLenum kUnmaskedRenderer = 0x9246;

// Goes by parts of the renderer's name, so a driver that gives no name, or one not listed here,
// counts as a GPU.
bool softwareRasteriser()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return false;
    std::string_view name(renderer);
    if (name.find("WebGL") != std::string_view::npos) {
        const auto* unmasked = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer));
        name = unmasked ? std::string_view(unmasked) : name;
    }
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos
        || name.find("SwiftShader") != std::string_view::npos;
}

// The environment variable is looked at first and so beats the sample count; a value it does not
// know falls through to the normal choice. Forcing "multisample" with one wanted sample still ends
// in the post pass, because the constructor checks the clamped count afterwards.
Antialiasing chosenMode(int samples)
{
    if (const char* forced = std::getenv("COILIX_ANTIALIASING")) {
        if (std::strcmp(forced, "multisample") == 0)
            return Antialiasing::Multisample;
        if (std::strcmp(forced, "postprocess") == 0)
            return Antialiasing::PostProcess;
        if (std::strcmp(forced, "none") == 0)
            return Antialiasing::None;
    }
    if (samples < 2)
        return Antialiasing::None;
    return softwareRasteriser() ? Antialiasing::PostProcess : Antialiasing::Multisample;
}

}

RenderTarget::RenderTarget(int wantedSamples)
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Wanting 4 gives 4 where the driver allows 8, and 2 where it allows 2; wanting 0 is raised to
    // 1. The mode is chosen from the unclamped number, so a driver limit leads to the post pass
    // below and not to None.
    m_samples = std::min(std::max(wantedSamples, 1), static_cast<int>(most));
    m_mode = chosenMode(wantedSamples);
    if (m_mode == Antialiasing::Multisample && m_samples < 2) {
        engine::Log::info("No multisampling offered by the driver; smoothing edges in a pass after the frame");
        m_mode = Antialiasing::PostProcess;
    }
    // Marking the target as failed from the start keeps begin() from allocating, so frames go
    // straight to the window.
    if (m_mode == Antialiasing::None)
        m_failed = true;
}

RenderTarget::~RenderTarget()
{
    release();
    if (m_triangle)
        glDeleteVertexArrays(1, &m_triangle);
}

void RenderTarget::release()
{
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    // m_color names a texture or a renderbuffer depending on m_mode, so release() must run before
    // the mode changes. The names are zeroed afterwards, which makes a second call harmless.
    if (m_color && m_mode == Antialiasing::PostProcess)
        glDeleteTextures(1, &m_color);
    else if (m_color)
        glDeleteRenderbuffers(1, &m_color);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
}

// Expects m_framebuffer to be bound. Colour and depth get the same sample count, without which the
// framebuffer would not be complete.
bool RenderTarget::allocateMultisampled(glm::ivec2 size)
{
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool RenderTarget::allocatePostProcessed(glm::ivec2 size)
{
    // The program and the vertex array do not depend on the size, so they are made on first use
    // and outlive release(). If the program does not build, the function returns false and begin()
    // never tries again.
    if (!m_smooth.valid()) {
        m_smooth = ShaderProgram(kSmoothVertex, kSmoothFragment);
        m_texel = m_smooth.uniform("uTexel");
        glGenVertexArrays(1, &m_triangle);
    }
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The FXAA taps fall between texels and rely on linear filtering to mix neighbours. The
    // minifying filter has to be set in any case, as GL's default wants mipmaps that this texture
    // lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pixels on the border sample beyond the frame; clamping gives them the edge colour and not
    // that of the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    return m_smooth.valid() && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool RenderTarget::allocate(glm::ivec2 size)
{
    release();
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    bool complete = m_mode == Antialiasing::Multisample ? allocateMultisampled(size) : allocatePostProcessed(size);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete && m_mode == Antialiasing::Multisample) {
        engine::Log::warning("The multisampled framebuffer ({0} samples) was refused; smoothing edges in a pass after the frame", m_samples);
        // Released while m_mode still says Multisample, so that the colour buffer is deleted as a
        // renderbuffer. The new mode then stays, and later resizes go directly to the post pass.
        release();
        m_mode = Antialiasing::PostProcess;
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        complete = allocatePostProcessed(size);
    }
    if (!complete) {
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        engine::Log::warning("No framebuffer to smooth the frame in; drawing without anti-aliasing");
        return false;
    }
    m_size = size;
    return true;
}

void RenderTarget::begin(glm::ivec2 pixelSize)
{
    // Allocates on the first frame and whenever the size changes. A failure is permanent, so
    // neither the attempt nor its warning repeats every frame.
    if (!m_failed && (!m_framebuffer || pixelSize != m_size))
        m_failed = !allocate(pixelSize);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, pixelSize.x, pixelSize.y);
}

void RenderTarget::resolve()
{
    if (!m_framebuffer)
        return;
    if (m_mode == Antialiasing::Multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Reading from a multisampled framebuffer, the blit combines each pixel's samples into
        // one; GL requires both rectangles to be the same size for that.
        glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_size.x, m_size.y);
    // The pass must replace every pixel, so the depth test and the blending that the scene's draw
    // leaves enabled are switched off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    m_smooth.use();
    // At a width of 1920 the step is 1/1920, so the first fragment, at x = 0.5, reads the middle
    // of the first texel.
    glUniform2f(m_texel, 1.0f / static_cast<float>(m_size.x), 1.0f / static_cast<float>(m_size.y));
    glUniform1i(m_smooth.uniform("uFrame"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glBindVertexArray(m_triangle);
    // Ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), which cover the whole screen.
    // There are no attributes, but a core profile still wants a vertex array bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}
