#pragma once

#include <string>

// GLSL 3.30 core sources of the GL backend's programs. Lighting is done in
// view space by one shared function, so meshes and sphere impostors match.
struct GLShaderSources {
    static std::string MeshVertex();
    static std::string MeshFragment();
    static std::string SphereVertex();
    // conservativeDepth: the context has GL_ARB_conservative_depth.
    static std::string SphereFragment(bool conservativeDepth);
    static std::string ParticleVertex();
    static std::string ParticleFragment();
    static std::string TexturedVertex();
    static std::string TexturedFragment();
};
