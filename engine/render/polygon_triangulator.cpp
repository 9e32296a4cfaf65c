#include "engine/render/polygon_triangulator.h"

#include <cstddef>

#include "engine/core/debug.h"

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

bool IsEar(const std::vector<Vector2>& polygon, const std::vector<int>& remaining, std::size_t i) {
    const std::size_t count = remaining.size();
    const int previous = remaining[(i + count - 1) % count];
    const int current = remaining[i];
    const int next = remaining[(i + 1) % count];
    const Vector2 a = polygon[previous], b = polygon[current], c = polygon[next];
    if (Cross(a, b, c) <= 1e-12f) return false;
    for (int other : remaining) {
        if (other == previous || other == current || other == next) continue;
        const Vector2 p = polygon[other];
        // Points sitting on a corner of the ear do not block it.
        if ((p - a).sqrMagnitude() < 1e-12f || (p - c).sqrMagnitude() < 1e-12f) continue;
        if (InsideTriangle(p, a, b, c)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::array<int, 3>> PolygonTriangulator::Triangulate(
    const std::vector<Vector2>& polygon) {
    std::vector<std::array<int, 3>> triangles;
    std::vector<int> remaining;
    for (std::size_t i = 0; i < polygon.size(); ++i) remaining.push_back(static_cast<int>(i));
    while (remaining.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            if (!IsEar(polygon, remaining, i)) continue;
            const std::size_t count = remaining.size();
            triangles.push_back(
                {remaining[(i + count - 1) % count], remaining[i], remaining[(i + 1) % count]});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-touching or degenerate outline: close what is left as a fan
            // rather than leave a hole.
            Debug::LogWarning("PolygonTriangulator: outline is not simple; filled as a fan");
            for (std::size_t i = 1; i + 1 < remaining.size(); ++i) {
                triangles.push_back({remaining[0], remaining[i], remaining[i + 1]});
            }
            return triangles;
        }
    }
    if (remaining.size() == 3) triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return triangles;
}

}  // namespace engine
