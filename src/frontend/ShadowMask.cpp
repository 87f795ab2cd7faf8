/*
 * Gathers receivers and casters on the CPU each frame, then turns them into one instanced draw of
 * soft discs into a small texture. The order is clear(), the receivers and casters in whatever
 * order, then draw(), which needs the final footprint and ground height. Both the drawing and the
 * readers of the texture use region(), so a disc lands where its world XZ is later looked up.
 */
#include "ShadowMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {

namespace {

// World z becomes the texture's v, so the footprint's minimum corner lands at uv (0, 0) and clip
// (-1, -1).
const char* kVertexShader = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
uniform vec4 uRegion;
out vec2 vLocal;
out float vDark;
void main() {
    vec2 world = iBlob.xy + aCorner * iBlob.z;
    vec2 uv = (world - uRegion.xy) * uRegion.zw;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    vLocal = aCorner;
    vDark = iBlob.w;
}
)";

// The falloff reaches zero at the disc's radius with no visible rim: half way out it is (1 -
// 0.25)^2 = 0.56. The quad's corners lie beyond the radius, where max() keeps the value at zero.
const char* kFragmentShader = R"(in vec2 vLocal;
in float vDark;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float falloff = max(1.0 - d * d, 0.0);
    float v = vDark * falloff * falloff;
    fragColor = vec4(v, 0.0, 0.0, 1.0);
}
)";

// How far casters may rise before their shadow is gone, and how dark one is when it touches the ground.
constexpr float kFadeHeight = 5.0f;
constexpr float kContactDarkness = 0.95f;

}

ShadowMask::ShadowMask()
    : m_program(kVertexShader, kFragmentShader)
{
    m_regionUniform = m_program.uniform("uRegion");
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, so the minifying filter must not be a mipmap one, or the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    const float corners[] = { -1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1 };
    glGenBuffers(1, &m_quad);
    glBindBuffer(GL_ARRAY_BUFFER, m_quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &m_instances);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    glEnableVertexAttribArray(1);
    // The vertex array remembers the buffer bound at this moment, so draw() can give m_instances
    // new storage without setting the attribute again.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    // One blob per instance: without the divisor each corner would read a different blob.
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

ShadowMask::~ShadowMask()
{
    glDeleteBuffers(1, &m_instances);
    glDeleteBuffers(1, &m_quad);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
}

void ShadowMask::clear()
{
    m_casters.clear();
    // The old bounds and height stay in their fields, but the first receiver overwrites them while
    // this flag is false.
    m_hasGround = false;
    m_active = false;
}

void ShadowMask::addReceiver(const glm::mat4& model)
{
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the index pick the sides: corner 5 (binary 101) is (+0.5, -0.5, +0.5).
        // Taking all eight keeps the box right for a rotated model.
        glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        glm::vec3 world(model * glm::vec4(local, 1));
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    // The first receiver sets the bounds outright; merging with the initial zeros would stretch
    // the footprint to the origin.
    if (!m_hasGround) {
        m_min = { lo.x, lo.z };
        m_max = { hi.x, hi.z };
        m_ground = hi.y;
        m_hasGround = true;
        return;
    }
    m_min = glm::min(m_min, glm::vec2(lo.x, lo.z));
    m_max = glm::max(m_max, glm::vec2(hi.x, hi.z));
    m_ground = std::min(m_ground, hi.y);
}

void ShadowMask::addCaster(glm::vec3 centre, float radius)
{
    m_casters.emplace_back(centre, radius);
}

glm::vec4 ShadowMask::region() const
{
    // The floor on the size avoids a division by zero for a footprint with no width. A footprint
    // from (-2, -3) to (2, 3) gives (-2, -3, 0.25, 0.167), which maps the origin to uv (0.5, 0.5).
    glm::vec2 size = glm::max(m_max - m_min, glm::vec2(1e-3f));
    return { m_min, 1.0f / size };
}

bool ShadowMask::draw(glm::vec3 towardsLight)
{
    // When this is false the texture keeps its earlier content, so readers go by active().
    m_active = m_hasGround && !m_casters.empty() && m_program.valid();
    if (!m_active)
        return false;
    // Shadows fall away from the light, as far as the caster stands above the ground.
    glm::vec2 away = towardsLight.y > 0.05f ? -glm::vec2(towardsLight.x, towardsLight.z) / towardsLight.y : glm::vec2(0);
    m_blobs.clear();
    for (const glm::vec4& c : m_casters) {
        float height = std::max(0.0f, c.y - m_ground);
        float fade = 1.0f - std::min(height / kFadeHeight, 1.0f);
        if (fade <= 0)
            continue;
        // The shift is half the full projection. A caster of radius 0.5 standing 2 above the
        // ground, lit from (0.5, 1, 0), moves by -0.5 in x, has a disc of radius 0.9 + 0.6 = 1.5
        // and a darkness of 0.95 * sqrt(0.6) = 0.74.
        glm::vec2 at = glm::vec2(c.x, c.z) + away * (height * 0.5f);
        m_blobs.emplace_back(at, c.w * 1.8f + height * 0.3f, kContactDarkness * std::sqrt(fade));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 0);
    // Cleared even when every caster has faded out, so the mask then reads as no shadow and draw()
    // still returns true.
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_blobs.empty()) {
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instances);
        // New storage only when it must grow (see MeshBatch::upload).
        if (m_blobs.size() > m_capacity) {
            m_capacity = m_blobs.size() + m_blobs.size() / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(glm::vec4)), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_blobs.size() * sizeof(glm::vec4)), m_blobs.data());
        m_program.use();
        glm::vec4 r = region();
        glUniform4f(m_regionUniform, r.x, r.y, r.z, r.w);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_MAX);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(m_blobs.size()));
        // The blend equation is global state, and UiRenderer::draw sets only the blend factors, so
        // it must go back to adding here.
        glBlendEquation(GL_FUNC_ADD);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}
