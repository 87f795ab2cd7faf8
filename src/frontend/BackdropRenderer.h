// BackdropRenderer: the backdrop behind the world, a vertical gradient between the camera's two
// background colours, blended in linear light and dithered so that a slow gradient shows no bands.
#pragma once

#include "ShaderProgram.h"

#include "GlApi.h"
#include <glm/glm.hpp>

namespace frontend {

class BackdropRenderer {
public:
    BackdropRenderer();
    ~BackdropRenderer();
    BackdropRenderer(const BackdropRenderer&) = delete;
    BackdropRenderer& operator=(const BackdropRenderer&) = delete;

    // Fills the bound framebuffer's viewport (no depth writes). Colours are sRGB as authored.
    void draw(glm::vec4 top, glm::vec4 bottom);

private:
    ShaderProgram m_program;
    GLuint m_vao { 0 };
    GLint m_top { -1 };
    GLint m_bottom { -1 };
};

}
