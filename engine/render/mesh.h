#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/mesh_geometry.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Triangles with per-vertex positions, normals, colours and texture
// coordinates (the arrays of MeshGeometry). Code edits the arrays and then
// calls Apply() (or one of the Recalculate functions), which tells the GPU
// backend to upload again; without normals, RecalculateNormals is worth
// calling. Triangles wind clockwise seen from their front, as in a
// left-handed world.
class Mesh : public Object, public MeshGeometry {
public:
    Mesh() = default;
    Mesh(const Mesh& other);

    // Smooth normals: each vertex gets the area-weighted mean of its
    // triangles' normals (vertices split at seams stay split).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();
    // Indices in range and arrays of matching lengths; logs what is wrong.
    bool IsValid() const;

    // Procedural shapes, centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24,
                                        int latitudeSegments = 16);
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    // Along Y, capped at both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 24);
    // Flat in XZ, facing up.
    static std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10.0f, 10.0f), int resolution = 10);
    // A closed prism: the outline (a simple polygon in XZ, either winding,
    // concave allowed) from y = 0 up to y = height. Side edges sharper than
    // about 30 degrees are kept hard; gentler ones are smoothed, so a round
    // outline gives a round wall.
    static std::shared_ptr<Mesh> ExtrudedOutline(const std::vector<Vector2>& outline, float height);
    // A tray: the outline as a floor of floorThickness with walls of
    // wallThickness rising wallHeight above the floor around its rim, as one
    // closed mesh standing on y = 0.
    static std::shared_ptr<Mesh> Tray(const std::vector<Vector2>& outline, float floorThickness,
                                      float wallHeight, float wallThickness);

private:
    Bounds bounds_;
};

}  // namespace engine
