#pragma once

#include <array>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {

// Cuts a simple polygon (counter-clockwise, concave allowed, no holes) into
// triangles by clipping ears. Each triangle is three indices into the
// polygon, counter-clockwise.
class PolygonTriangulator {
public:
    static std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& polygon);
};

}  // namespace engine
