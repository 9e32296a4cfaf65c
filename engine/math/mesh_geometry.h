#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The arrays of a triangle mesh as the CPU holds them. Rendering draws them
// (its Mesh is one) and physics builds mesh colliders from them, so they live
// below both. Code edits the arrays and then calls Apply(), which counts the
// version up so that what was built from them (GPU buffers, collision shapes)
// is built again.
class MeshGeometry {
public:
    MeshGeometry() = default;
    MeshGeometry(const MeshGeometry&) = default;
    MeshGeometry& operator=(const MeshGeometry&) = default;
    MeshGeometry(MeshGeometry&&) = default;
    MeshGeometry& operator=(MeshGeometry&&) = default;
    virtual ~MeshGeometry() = default;

    std::vector<Vector3> vertices;
    // One per vertex or empty.
    std::vector<Vector3> normals;
    // One per vertex or empty (white).
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    // Three vertex indices per triangle.
    std::vector<int> triangles;

    // Marks the arrays as changed.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // What makes the arrays unusable (an index out of range, arrays of
    // mismatched lengths), or empty when they are fine.
    std::string Problem() const;

private:
    std::uint64_t version_ = 1;
};

}  // namespace engine
