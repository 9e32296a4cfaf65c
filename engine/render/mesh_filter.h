#pragma once

#include <memory>

#include "engine/core/mesh_source.h"
#include "engine/render/mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws (and a MeshCollider
// beside it takes). Copies of the object share the mesh.
class MeshFilter : public MeshSource {
public:
    std::shared_ptr<Mesh> mesh;

    std::shared_ptr<MeshGeometry> sharedGeometry() const override { return mesh; }
};

}  // namespace engine
