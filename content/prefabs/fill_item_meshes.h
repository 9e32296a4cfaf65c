#pragma once

#include <memory>

namespace engine {
class Mesh;
}  // namespace engine

// The meshes of the fill items that are not a plain sphere or box. Each is
// centred on the origin, closed, with its faces turned outwards, and about
// as wide as a ball of the given radius, so that an area takes about as many
// of them as it takes balls. The flat ones (star, heart) lie in XZ with
// their top facing up, the heart's point towards -Z: the camera looks along
// +Z, so they read upright on screen as they rest on the piece. Polygon
// counts stay low: a full level draws two thousand of them each frame.
class FillItemMeshes {
public:
    // A capsule lying along X; `length` includes both rounded ends.
    static std::shared_ptr<engine::Mesh> Pill(float radius, float length);
    // A cut stone, faceted: a flat table on top, a sloping crown, a narrow
    // upright girdle of `radius` and a pavilion down to a point.
    static std::shared_ptr<engine::Mesh> Gem(float radius);
    // A five-pointed star of outer `radius`, faceted: ridges from every point
    // rise to a peak in the middle of both faces, `thickness` apart.
    static std::shared_ptr<engine::Mesh> Star(float radius, float thickness);
    // A plump heart `2 * radius` wide, smooth, `thickness` at its middle.
    static std::shared_ptr<engine::Mesh> Heart(float radius, float thickness);

    // The area the mesh covers seen from straight above. Exact for a closed
    // mesh that every vertical line crosses at most once on the way down (all
    // of these, and spheres and boxes).
    static float AreaSeenFromAbove(const engine::Mesh& mesh);
};
