// ShaderProgram: a linked GLSL 3.30 program made from vertex and fragment source.
//
// Compile or link failure is a programming error in our own shader text, so it is reported with the
// driver's log and the program stays 0 (draws with it then do nothing).
#pragma once

#include <epoxy/gl.h>
#include <string>

namespace frontend {

class ShaderProgram {
public:
    ShaderProgram() = default;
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
