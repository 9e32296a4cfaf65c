#pragma once

#include <memory>

#include "engine/physics/collider.h"

namespace engine {

class Mesh;

// The triangles of a mesh as a collider. Concave meshes (the default) suit
// static and kinematic objects such as the mould; a convex one is the hull of
// the vertices and may also move dynamically. Added to an object that has a
// MeshFilter, it takes that mesh unless one is set.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    ColliderGeometry geometry() const override;

protected:
    void OnEngineAwake() override;

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool convex_ = false;
};

}  // namespace engine
