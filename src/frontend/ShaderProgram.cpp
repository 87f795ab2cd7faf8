/*
 * Compiles two shader stages, links them and owns the resulting GL program name. A failure at
 * either stage leaves the name at 0, which is what valid() tests. A move hands the name over and
 * leaves 0 behind, so one object deletes it.
 */
#include "ShaderProgram.h"

#include "engine/Log.h"

#include <utility>

namespace frontend {

namespace {

GLuint compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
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

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource)
{
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // glDeleteShader ignores 0, so the stage that did compile is freed whichever one failed.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // An attached shader is merely flagged here; GL frees it together with the program.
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

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : m_program(std::exchange(other.m_program, 0))
{
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept
{
    if (this != &other) {
        // The old program has to go first, or its name would be lost.
        if (m_program)
            glDeleteProgram(m_program);
        m_program = std::exchange(other.m_program, 0);
    }
    return *this;
}

}
