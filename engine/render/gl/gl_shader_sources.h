#pragma once

#include <string>

namespace engine {

// GLSL 3.30 core sources of the GL backend's programs. Lighting is done in
// view space by one shared function, so meshes and sphere impostors match.
struct GLShaderSources {
    static std::string MeshVertex();
    static std::string MeshFragment();
    // Sphere impostors come in a variant per projection, drawn as points or
    // quads, and with smooth edges for multisampled targets.
    static std::string SphereVertex(bool orthographic, bool points);
    static std::string SphereFragment(bool orthographic, bool smoothEdges);
    static std::string ParticleVertex();
    static std::string ParticleFragment();
    static std::string TexturedVertex();
    static std::string TexturedFragment();
    // The edge-smoothing pass over a single-sample scene: one triangle that
    // covers the target, reading the scene texture around each pixel.
    static std::string EdgeFilterVertex();
    static std::string EdgeFilterFragment();
};

}  // namespace engine
