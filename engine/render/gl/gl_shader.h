#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>

namespace engine {

// The uniforms of the GL backend's programs, by what they hold.
enum class GLUniform {
    View,
    Projection,
    Orthographic,
    LightDirection,
    LightColor,
    Softness,
    AmbientSky,
    AmbientGround,
    Up,
    Texture,
    Lit,
    Transform,
    DepthRows,
    ViewportSize,
    EdgeMargin,
    ViewportToNdc,
    NdcToRay,
    TexelSize,
    Count
};

// One linked GLSL program. Failures are logged with the compiler's message.
// The locations of every uniform are looked up once, when it is linked, so
// setting one costs no name search per draw; a uniform the program does not
// have (or the compiler removed) is at -1, which OpenGL ignores.
class GLShader {
public:
    GLShader() { locations_.fill(-1); }
    ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(GLUniform uniform) const { return locations_[static_cast<std::size_t>(uniform)]; }
    bool valid() const { return program_ != 0; }

private:
    void FindUniforms();

    GLuint program_ = 0;
    std::array<GLint, static_cast<std::size_t>(GLUniform::Count)> locations_;
};

}  // namespace engine
