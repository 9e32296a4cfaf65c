#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws. Copies of the
// object share the mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
