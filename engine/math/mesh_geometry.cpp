#include "engine/math/mesh_geometry.h"

namespace engine {

std::string MeshGeometry::Problem() const {
    const std::size_t count = vertices.size();
    if (!normals.empty() && normals.size() != count) return "normals do not match vertices";
    if (!colors.empty() && colors.size() != count) return "colours do not match vertices";
    if (!uv.empty() && uv.size() != count) return "uvs do not match vertices";
    if (triangles.size() % 3 != 0) return "triangle indices are not a multiple of three";
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            return "triangle index " + std::to_string(index) + " out of range";
        }
    }
    return {};
}

}  // namespace engine
