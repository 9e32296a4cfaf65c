#include "engine/physics/mesh_collider.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    NotifyGeometryChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    NotifyGeometryChanged();
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Mesh;
    geometry.mesh = sharedMesh_;
    geometry.convex = convex_;
    return geometry;
}

void MeshCollider::OnEngineAwake() {
    if (sharedMesh_) return;
    if (auto* filter = GetComponent<MeshFilter>()) sharedMesh_ = filter->mesh;
}

}  // namespace engine
