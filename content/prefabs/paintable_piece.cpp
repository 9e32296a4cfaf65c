#include "content/prefabs/paintable_piece.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/tools/paint_save_helper.h"
#include "services/paint/paintable_texture.h"

using namespace engine;
using namespace game;

namespace {

int TexelsFor(float size) {
    const int texels = static_cast<int>(std::ceil(size * PaintablePiece::kTexelsPerUnit));
    return std::clamp(texels, PaintablePiece::kMinTexels, PaintablePiece::kMaxTexels);
}

// Paint covers the 0..1 square of a texture; uvs elsewhere (none, or an
// outline's own coordinates) leave the mesh unpainted.
bool UvsFitTexture(const Mesh& mesh) {
    if (mesh.uv.size() != mesh.vertices.size()) return false;
    return std::all_of(mesh.uv.begin(), mesh.uv.end(), [](Vector2 uv) {
        return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
    });
}

// Such a mesh is mapped from above: its extent in x and z onto 0..1.
void MapFromAbove(Mesh& mesh) {
    const Bounds box = mesh.bounds();
    const Vector3 size = box.size();
    mesh.uv.clear();
    for (const Vector3& vertex : mesh.vertices) {
        mesh.uv.emplace_back(size.x > 0.0f ? (vertex.x - box.min().x) / size.x : 0.0f,
                             size.z > 0.0f ? (vertex.z - box.min().z) / size.z : 0.0f);
    }
    mesh.Apply();
}

void EquipArea(GameObject& area, const std::string& saveParent) {
    auto* filter = area.GetComponent<MeshFilter>();
    auto* renderer = area.GetComponent<MeshRenderer>();
    if (filter == nullptr || !filter->mesh || renderer == nullptr) return;
    if (!UvsFitTexture(*filter->mesh)) MapFromAbove(*filter->mesh);
    area.SetLayer(PaintablePiece::kPaintLayer);
    renderer->SetSharedMaterial(Material::Create(Color::white(), ShaderKind::Lit));
    auto* paint = area.AddComponent<PaintableTexture>();
    const Vector3 size = filter->mesh->bounds().size();
    paint->width = TexelsFor(size.x);
    paint->height = TexelsFor(size.z);
    auto* save = area.AddComponent<PaintSaveHelper>();
    save->_ParentName = saveParent;
    save->_SaveFrom = true;
}

}  // namespace

void PaintablePiece::Equip(Transform* filledPiece, const std::string& saveParent) {
    if (filledPiece == nullptr) return;
    for (int i = 0; i < filledPiece->childCount(); ++i) {
        EquipArea(*filledPiece->GetChild(i)->gameObject(), saveParent);
    }
}
