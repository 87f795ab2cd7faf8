// ShadowMask: soft contact shadows of the casters on the receivers beneath them, seen from above.
//
// A real shadow map would need a second pass over every mesh; the board is one flat tray lit from high
// above, so a top-down mask is enough and far cheaper on a software rasteriser. Each caster splats a
// blurred disc into a small single-channel texture spanning the receivers' ground footprint: the disc sits
// under the caster, nudged away from the light, widens and fades as the caster rises, and overlapping
// discs keep the darkest value (max blending, so a stack of fifty rings is no darker than one). Receivers
// then read the mask at their world XZ and darken their light by it.
#pragma once

#include "ShaderProgram.h"

#include "GlApi.h"
#include <glm/glm.hpp>
#include <vector>

namespace frontend {

class ShadowMask {
public:
    static constexpr int kSize = 256;

    ShadowMask();
    ~ShadowMask();
    ShadowMask(const ShadowMask&) = delete;
    ShadowMask& operator=(const ShadowMask&) = delete;

    // Per frame, before draw(): forget last frame's ground and casters.
    void clear();
    // A receiver's world box (the unit cube through its model matrix) widens the ground footprint; its top
    // is a candidate for the ground height (the lowest top wins, so raised pads do not lift the floor).
    void addReceiver(const glm::mat4& model);
    // A caster of the given world-space radius centred at `centre`.
    void addCaster(glm::vec3 centre, float radius);
    // Renders the mask (leaves the draw framebuffer unbound; the caller rebinds its own). False when there is
    // nothing to shade.
    bool draw(glm::vec3 towardsLight);
    bool active() const { return m_active; }
    GLuint texture() const { return m_texture; }
    // Maps world XZ to mask coordinates: uv = (xz - region.xy) * region.zw.
    glm::vec4 region() const;

    std::size_t casterCount() const { return m_casters.size(); }

private:
    ShaderProgram m_program;
    GLuint m_framebuffer { 0 };
    GLuint m_texture { 0 };
    GLuint m_vao { 0 };
    GLuint m_quad { 0 };
    GLuint m_instances { 0 };
    std::size_t m_capacity { 0 };
    GLint m_regionUniform { -1 };
    glm::vec2 m_min { 0 };
    glm::vec2 m_max { 0 };
    float m_ground { 0 };
    bool m_hasGround { false };
    bool m_active { false };
    std::vector<glm::vec4> m_casters; // x, y (height), z, radius
    std::vector<glm::vec4> m_blobs;   // x, z, radius, darkness
};

}
