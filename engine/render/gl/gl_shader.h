#pragma once

#include <epoxy/gl.h>

#include <string>

namespace engine {

// One linked GLSL program. Failures are logged with the compiler's message.
class GLShader {
public:
    GLShader() = default;
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    bool valid() const { return program_ != 0; }

private:
    GLuint program_ = 0;
};

}  // namespace engine
