#include "game/balls/update_verts_color.h"

#include <memory>

#include "engine/render/mesh_filter.h"

using namespace engine;

namespace game {

void UpdateVerts_Color::Update() {
    if (!_UpdateColor) return;
    _UpdateColor = false;
    auto* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh) return;
    if (!ownsMesh) {
        filter->mesh = std::make_shared<Mesh>(*filter->mesh);
        ownsMesh = true;
    }
    Mesh& mesh = *filter->mesh;
    mesh.colors.assign(mesh.vertices.size(), newColor);
    mesh.Apply();
}

}  // namespace game
