#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// Triangles an element produces in its own local units (the pivot at the
// origin); the canvas moves them to screen pixels.
class VertexHelper {
public:
    // Triangles from `firstIndex` on sample `texture` (null: plain colour).
    struct TextureRun {
        const Texture2D* texture = nullptr;
        int firstIndex = 0;
    };

    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    void AddVert(Vector2 position, Color32 color, Vector2 uv);
    void AddTriangle(int a, int b, int c);
    // Four corners counter-clockwise from lower-left; two triangles.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
    // Triangles added from now on sample `texture`.
    void SetTexture(const Texture2D* texture);
    const std::vector<TextureRun>& runs() const { return runs_; }
    void Clear();

    // The triangles one after another, three vertices each.
    std::vector<UIVertex> TriangleList() const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
    std::vector<TextureRun> runs_;
};

}  // namespace engine
