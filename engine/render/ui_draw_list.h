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

// Whether two batches draw alike (one texture, one clip), so that a run of
// them is drawn as one.
inline bool DrawAlike(const UIDrawBatch& a, const UIDrawBatch& b) {
    const bool aClipped = a.clipWidth > 0 && a.clipHeight > 0;
    const bool bClipped = b.clipWidth > 0 && b.clipHeight > 0;
    if (a.texture != b.texture || aClipped != bClipped) return false;
    return !aClipped || (a.clipX == b.clipX && a.clipY == b.clipY && a.clipWidth == b.clipWidth &&
                         a.clipHeight == b.clipHeight);
}

struct UIDrawList {
    std::vector<UIDrawBatch> batches;
    void Clear() { batches.clear(); }
};

}  // namespace engine
