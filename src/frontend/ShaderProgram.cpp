/*
 * Builds a GL program from a vertex and a fragment source, putting a version header in front that
 * suits the current context or a set override. Each failure is logged and leaves the program at 0,
 * which the destructor and the moves treat as nothing to delete. A GL context must be current for
 * building and for deleting.
 */
#include "ShaderProgram.h"

#include "engine/Log.h"

#include <string_view>
#include <utility>

namespace frontend {

namespace {

std::optional<ShaderDialect>& dialectOverride()
{
    static std::optional<ShaderDialect> dialect;
    return dialect;
}

GLuint compile(GLenum kind, const std::string& preamble, const char* source)
{
    GLuint shader = glCreateShader(kind);
    // The preamble goes first because GLSL wants #version ahead of any other code.
    const char* parts[] = { preamble.c_str(), source };
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        engine::Log::error("Shader compile failed: {0}", std::string(log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}

ShaderDialect contextDialect()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES") ? ShaderDialect::GlslEs300 : ShaderDialect::Glsl330Core;
}

void overrideShaderDialect(std::optional<ShaderDialect> dialect)
{
    dialectOverride() = dialect;
}

std::string shaderPreamble(ShaderDialect dialect)
{
    // GLSL ES gives fragment shaders no default float precision, so one is declared here for all
    // sources.
    if (dialect == ShaderDialect::GlslEs300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource)
{
    const std::string preamble = shaderPreamble(dialectOverride().value_or(contextDialect()));
    GLuint vs = compile(GL_VERTEX_SHADER, preamble, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, preamble, fragmentSource);
    if (!vs || !fs) {
        // One of the two may have compiled; glDeleteShader ignores a 0.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        engine::Log::error("Shader link failed: {0}", std::string(log));
        glDeleteProgram(m_program);
        m_program = 0;
    }
}

ShaderProgram::~ShaderProgram()
{
    if (m_program)
        glDeleteProgram(m_program);
}

// Leaves the source at 0, so the program is deleted once.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : m_program(std::exchange(other.m_program, 0))
{
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept
{
    // Without this test a self-move would delete the program it keeps.
    if (this != &other) {
        if (m_program)
            glDeleteProgram(m_program);
        m_program = std::exchange(other.m_program, 0);
    }
    return *this;
}

}
