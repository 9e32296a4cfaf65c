#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with its material, when enabled
// and its object's layer is in the camera's culling mask. A material of kind
// ShaderKind::Impostor draws the object as a lit sphere impostor instead (see
// material.h), unless sphereImpostor is cleared.
//
// Materials follow the shared/instance rule: sharedMaterial() is the material
// as given, possibly shared by many renderers; material() gives this renderer
// its own copy on first call (later calls return the same copy), so changing
// it affects this object alone. An instantiated copy of the object starts out
// sharing whatever material its original showed.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    // One material per submesh; meshes here have one submesh, so the first
    // is the one drawn.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // With an impostor material: true draws the lit sphere; false draws the
    // mesh itself, lit with the material's colour and smoothness and batched
    // with every renderer of the same mesh into one instanced draw. Balls of
    // every shape can then share one material per colour.
    bool sphereImpostor = true;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material; made from the shared one (or a white lit
    // one when there is none) on first call.
    Material* material();

    // World-space box around the drawn mesh (empty at the origin without one).
    Bounds bounds() const;

    // Engine: the live renderers, in no particular order.
    static const std::vector<MeshRenderer*>& all();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    std::shared_ptr<Material> instance_;
    std::size_t registryIndex_ = 0;
    using Registry = LiveList<MeshRenderer, &MeshRenderer::registryIndex_>;
};

}  // namespace engine
