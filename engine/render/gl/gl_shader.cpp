#include "engine/render/gl/gl_shader.h"

#include <iterator>
#include <vector>

#include "engine/core/debug.h"

namespace engine {

namespace {

// The names in the GLSL sources (gl_shader_sources.cpp), in GLUniform's order.
constexpr const char* kUniformNames[] = {
    "u_view",       "u_projection",   "u_orthographic", "u_lightDirection",
    "u_lightColor", "u_softness",     "u_ambientSky",   "u_ambientGround",
    "u_up",         "u_texture",      "u_lit",          "u_transform",
    "u_depthRows",  "u_viewportSize", "u_edgeMargin",   "u_viewportToNdc",
    "u_ndcToRay",   "u_texelSize",
};
static_assert(std::size(kUniformNames) == static_cast<std::size_t>(GLUniform::Count),
              "every uniform has its name");

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Debug::LogError("GLShader '" + name +
                    "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " stage failed: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLShader::~GLShader() { Release(); }

void GLShader::Release() {
    if (program_ != 0) glDeleteProgram(program_);
    program_ = 0;
    locations_.fill(-1);
}

void GLShader::FindUniforms() {
    for (std::size_t i = 0; i < locations_.size(); ++i) {
        locations_[i] = glGetUniformLocation(program_, kUniformNames[i]);
    }
}

bool GLShader::Build(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
    Release();
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Debug::LogError("GLShader '" + name + "': link failed: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    FindUniforms();
    return true;
}

}  // namespace engine
