// ShaderProgram: a linked GLSL program made from vertex and fragment source in the renderer's one shader form.
//
// Shaders are written once, without a #version line, in the common ground of GLSL 3.30 core and GLSL ES 3.00
// (WebGL2): explicit attribute locations, in/out, texture(), no implicit int-to-float conversions. The
// version line is chosen when the program is made, from the context's own version string: "#version 330
// core" on desktop GL, "#version 300 es" with high float precision on GL ES. Compile or link failure is a
// programming error in our own shader text, so it is reported with the driver's log and the program stays 0
// (draws with it then do nothing).
#pragma once

#include "GlApi.h"
#include <optional>
#include <string>

namespace frontend {

enum class ShaderDialect { Glsl330Core, GlslEs300 };

// The dialect of the current context: GLSL ES 3.00 on GL ES (WebGL2), else GLSL 3.30 core.
ShaderDialect contextDialect();
// Programs made from now on use `dialect` whatever the context's is; nullopt returns to the context's. For
// tests: a desktop context that also takes GLSL ES 3.00 checks the browser's form.
void overrideShaderDialect(std::optional<ShaderDialect> dialect);
// The lines put before every shader: the #version line and, for GLSL ES, the default precisions.
std::string shaderPreamble(ShaderDialect dialect);

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Sources in the shared form, without a #version line.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return m_program; }
    bool valid() const { return m_program != 0; }
    GLint uniform(const char* name) const { return glGetUniformLocation(m_program, name); }
    void use() const { glUseProgram(m_program); }

private:
    GLuint m_program { 0 };
};

}
