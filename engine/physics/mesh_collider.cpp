#include "engine/physics/mesh_collider.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/mesh_source.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<MeshGeometry> mesh) {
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
    if (auto* source = GetComponent<MeshSource>()) sharedMesh_ = source->sharedGeometry();
}

}  // namespace engine
