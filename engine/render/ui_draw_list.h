#pragma once

#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

// What the interface hands to the renderer each frame: triangles in screen
// pixels (origin bottom-left), in drawing order, grouped by texture. A null
// texture means plain colour.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

struct UIDrawBatch {
    const Texture2D* texture = nullptr;
    // Three vertices per triangle.
    std::vector<UIVertex> vertices;
    // Scissor rectangle in pixels (x, y, width, height); empty means none.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
};

struct UIDrawList {
    std::vector<UIDrawBatch> batches;
    void Clear() { batches.clear(); }
};

}  // namespace engine
