/*
 * Draws a full-viewport gradient with a single triangle whose corners the vertex shader computes.
 * The constructor looks up both colour uniforms once, and draw() sets them on every call.
 */
#include "BackdropRenderer.h"

namespace frontend {

namespace {

// One triangle larger than the screen, made from the vertex id alone (no buffer needed).
const char* kVertexShader = R"(out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 toSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
    vec3 c = toSrgb(mix(toLinear(uBottom), toLinear(uTop), t));
    // Half a step of 8-bit noise breaks up the bands of a gradient that spans few levels.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

}

BackdropRenderer::BackdropRenderer()
    : m_program(kVertexShader, kFragmentShader)
{
    m_top = m_program.uniform("uTop");
    m_bottom = m_program.uniform("uBottom");
    glGenVertexArrays(1, &m_vao);
}

BackdropRenderer::~BackdropRenderer()
{
    glDeleteVertexArrays(1, &m_vao);
}

void BackdropRenderer::draw(glm::vec4 top, glm::vec4 bottom)
{
    // Without a valid program nothing is drawn and no GL state is touched.
    if (!m_program.valid())
        return;
    m_program.use();
    glUniform3f(m_top, top.r, top.g, top.b);
    glUniform3f(m_bottom, bottom.r, bottom.g, bottom.b);
    // Depth test and blending are still off on return, so later passes that need them must enable
    // them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // It holds no attributes, but a core profile refuses to draw without a bound vertex array.
    glBindVertexArray(m_vao);
    // Ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which cover the whole clip square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}
