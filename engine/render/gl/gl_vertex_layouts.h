#pragma once

#include <cstdint>

#include "engine/math/color32.h"

namespace engine {

// What the GL backend's programs read per vertex and per instance. The
// attribute locations in gl_shader_sources.cpp follow these layouts.
struct GLMeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

struct GLMeshInstance {
    float model[16];
    float color[4];
    float params[4];
};

struct GLSphereInstance {
    float sphere[4];
    float color[4];
    float params[4];
};

struct GLBillboard {
    float centerSize[4];
    float color[4];
};

struct GLTexturedVertex {
    float position[3];
    float uv[2];
    Color32 color;
};

}  // namespace engine
