#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other),
      sharedMaterials(other.sharedMaterials),
      sphereImpostor(other.sphereImpostor) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
}

Material* MeshRenderer::material() {
    const std::shared_ptr<Material> shared = sharedMaterial();
    if (instance_ && shared == instance_) return instance_.get();
    instance_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    instance_->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
    SetSharedMaterial(instance_);
    return instance_.get();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Bounds(transform()->position(), Vector3::zero());
    const Bounds local = filter->mesh->bounds();
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Bounds world(toWorld.MultiplyPoint3x4(local.center), Vector3::zero());
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                           (corner & 4) ? 1.0f : -1.0f);
        world.Encapsulate(
            toWorld.MultiplyPoint3x4(local.center + Vector3::Scale(local.extents, sign)));
    }
    return world;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry::items(); }

void MeshRenderer::OnEngineEnable() { Registry::Add(this); }

void MeshRenderer::OnEngineDisable() { Registry::Remove(this); }

}  // namespace engine
