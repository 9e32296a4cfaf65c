#include "engine/ui/vertex_helper.h"

namespace engine {

void VertexHelper::AddVert(Vector2 position, Color32 color, Vector2 uv) {
    vertices_.push_back({position, uv, color});
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    if (runs_.empty()) runs_.push_back({nullptr, 0});
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void VertexHelper::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    const int first = currentVertCount();
    AddVert(min, color, uvMin);
    AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
    AddVert(max, color, uvMax);
    AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::SetTexture(const Texture2D* texture) {
    if (!runs_.empty() && runs_.back().texture == texture) return;
    if (!runs_.empty() && runs_.back().firstIndex == currentIndexCount()) {
        runs_.back().texture = texture;
        return;
    }
    runs_.push_back({texture, currentIndexCount()});
}

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

std::vector<UIVertex> VertexHelper::TriangleList() const {
    std::vector<UIVertex> list;
    list.reserve(indices_.size());
    for (int index : indices_) list.push_back(vertices_[static_cast<std::size_t>(index)]);
    return list;
}

}  // namespace engine
