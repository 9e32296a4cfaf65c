#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/mesh_geometry.h"

namespace engine {

// A component that holds a mesh for the other components of its object (the
// renderer's MeshFilter): a mesh collider added beside one, with no mesh of
// its own, takes that mesh.
class MeshSource : public Component {
public:
    virtual std::shared_ptr<MeshGeometry> sharedGeometry() const = 0;
};

}  // namespace engine
