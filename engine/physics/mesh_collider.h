#pragma once

#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class MeshGeometry;

// The triangles of a mesh as a collider. Concave meshes (the default) suit
// static and kinematic objects such as the mould; a convex one is the hull of
// the vertices and may also move dynamically. Added to an object that has a
// MeshSource (the renderer's MeshFilter), it takes that mesh unless one is set.
class MeshCollider : public Collider {
public:
    // Any mesh geometry; the renderer's Mesh is one.
    const std::shared_ptr<MeshGeometry>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<MeshGeometry> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    ColliderGeometry geometry() const override;

protected:
    void OnEngineAwake() override;

private:
    std::shared_ptr<MeshGeometry> sharedMesh_;
    bool convex_ = false;
};

}  // namespace engine
