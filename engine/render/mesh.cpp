#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/render/polygon_triangulator.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Side edges meeting at less than this stay smooth.
constexpr float kSmoothAngleCos = 0.866f;

// Builds a mesh face by face; triangles are given clockwise seen from the
// front, the engine's winding.
struct MeshBuilder {
    Mesh& mesh;

    int Vertex(Vector3 position, Vector3 normal, Vector2 uv) {
        mesh.vertices.push_back(position);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uv);
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { mesh.triangles.insert(mesh.triangles.end(), {a, b, c}); }
    // Corners in clockwise order seen from the front.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    mesh->RecalculateBounds();
    return mesh;
}

Vector3 OnFloor(Vector2 point, float y) { return {point.x, y, point.y}; }

float SignedArea(const std::vector<Vector2>& outline) {
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return twiceArea * 0.5f;
}

// The outline counter-clockwise in (x, z), without repeated points.
std::vector<Vector2> CleanOutline(const std::vector<Vector2>& outline) {
    std::vector<Vector2> clean;
    for (const Vector2& point : outline) {
        if (clean.empty() || (point - clean.back()).sqrMagnitude() > 1e-10f) clean.push_back(point);
    }
    while (clean.size() > 1 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-10f) {
        clean.pop_back();
    }
    if (SignedArea(clean) < 0.0f) std::reverse(clean.begin(), clean.end());
    return clean;
}

bool UsableOutline(const std::vector<Vector2>& outline, const char* what) {
    if (outline.size() >= 3 && std::fabs(SignedArea(outline)) > 1e-8f) return true;
    Debug::LogError(std::string(what) + ": the outline needs at least three points around an area");
    return false;
}

// Outward normal in (x, z) of the edge from a to b of a counter-clockwise
// outline.
Vector2 EdgeNormal(Vector2 a, Vector2 b) {
    const Vector2 d = (b - a).normalized();
    return {d.y, -d.x};
}

// Each edge's outward normal, edge i running from point i to point i + 1.
std::vector<Vector2> EdgeNormals(const std::vector<Vector2>& outline) {
    std::vector<Vector2> normals;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        normals.push_back(EdgeNormal(outline[i], outline[(i + 1) % outline.size()]));
    }
    return normals;
}

// The normal a wall vertex gets where two edges meet: shared when the corner
// is gentle, the edge's own when it is sharp.
Vector2 CornerNormal(Vector2 edgeNormal, Vector2 neighbourNormal) {
    if (Vector2::Dot(edgeNormal, neighbourNormal) < kSmoothAngleCos) return edgeNormal;
    return (edgeNormal + neighbourNormal).normalized();
}

// A vertical wall along the outline between two heights. Facing outwards,
// or towards the inside of the outline when inward.
void AddWall(MeshBuilder& builder, const std::vector<Vector2>& outline, float bottom, float top,
             bool inward) {
    const std::vector<Vector2> normals = EdgeNormals(outline);
    const std::size_t count = outline.size();
    const float side = inward ? -1.0f : 1.0f;
    float distance = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = (i + 1) % count;
        const Vector2 startNormal = CornerNormal(normals[i], normals[(i + count - 1) % count]);
        const Vector2 endNormal = CornerNormal(normals[i], normals[next]);
        const Vector3 n0 = OnFloor(startNormal * side, 0.0f);
        const Vector3 n1 = OnFloor(endNormal * side, 0.0f);
        const float length = (outline[next] - outline[i]).magnitude();
        const int b0 = builder.Vertex(OnFloor(outline[i], bottom), n0, {distance, bottom});
        const int t0 = builder.Vertex(OnFloor(outline[i], top), n0, {distance, top});
        const int b1 =
            builder.Vertex(OnFloor(outline[next], bottom), n1, {distance + length, bottom});
        const int t1 = builder.Vertex(OnFloor(outline[next], top), n1, {distance + length, top});
        if (inward) {
            builder.Quad(b0, b1, t1, t0);
        } else {
            builder.Quad(b0, t0, t1, b1);
        }
        distance += length;
    }
}

// A flat cap over the outline at height y, facing up or down.
void AddCap(MeshBuilder& builder, const std::vector<Vector2>& outline, float y, bool up) {
    const Vector3 normal = up ? Vector3::up() : Vector3::down();
    const int first = static_cast<int>(builder.mesh.vertices.size());
    for (const Vector2& point : outline) builder.Vertex(OnFloor(point, y), normal, point);
    for (const auto& triangle : PolygonTriangulator::Triangulate(outline)) {
        // Counter-clockwise in (x, z) faces down in this left-handed world.
        if (up) {
            builder.Triangle(first + triangle[0], first + triangle[2], first + triangle[1]);
        } else {
            builder.Triangle(first + triangle[0], first + triangle[1], first + triangle[2]);
        }
    }
}

// The outline moved inwards by distance, corners mitred (and capped, so a
// needle-sharp corner does not shoot off).
std::vector<Vector2> Inset(const std::vector<Vector2>& outline, float distance) {
    const std::vector<Vector2> normals = EdgeNormals(outline);
    const std::size_t count = outline.size();
    std::vector<Vector2> inset;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 previous = normals[(i + count - 1) % count];
        const Vector2 mitre = (previous + normals[i]).normalized();
        const float along = std::max(Vector2::Dot(mitre, normals[i]), 0.33f);
        inset.push_back(outline[i] - mitre * (distance / along));
    }
    return inset;
}

}  // namespace

// A copy is a new mesh: its version starts again.
Mesh::Mesh(const Mesh& other) : Object(other), MeshGeometry(), bounds_(other.bounds_) {
    vertices = other.vertices;
    normals = other.normals;
    colors = other.colors;
    uv = other.uv;
    triangles = other.triangles;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (std::max({a, b, c}) >= static_cast<int>(vertices.size()) || std::min({a, b, c}) < 0) {
            continue;
        }
        // Unnormalised, so larger triangles weigh more.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& normal : normals) normal = normal.normalized();
    Apply();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        Vector3 low = vertices.front(), high = vertices.front();
        for (const Vector3& v : vertices) {
            low = Vector3::Min(low, v);
            high = Vector3::Max(high, v);
        }
        bounds_.SetMinMax(low, high);
    }
    Apply();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    bounds_ = Bounds();
    Apply();
}

bool Mesh::IsValid() const {
    const std::string problem = Problem();
    if (problem.empty()) return true;
    Debug::LogError("Mesh '" + name + "': " + problem);
    return false;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder builder{*mesh};
    const int columns = std::max(3, longitudeSegments);
    const int rows = std::max(2, latitudeSegments);
    for (int row = 0; row <= rows; ++row) {
        const float theta = kPi * static_cast<float>(row) / static_cast<float>(rows);
        for (int column = 0; column <= columns; ++column) {
            const float phi = 2.0f * kPi * static_cast<float>(column) / static_cast<float>(columns);
            const Vector3 normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                                 std::sin(theta) * std::sin(phi));
            builder.Vertex(
                normal * radius, normal,
                {static_cast<float>(column) / columns, 1.0f - static_cast<float>(row) / rows});
        }
    }
    const int stride = columns + 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int topLeft = row * stride + column;
            const int topRight = topLeft + 1;
            const int bottomLeft = topLeft + stride;
            const int bottomRight = bottomLeft + 1;
            // The pole rows have one real triangle per quad.
            if (row != rows - 1) builder.Triangle(topLeft, bottomRight, bottomLeft);
            if (row != 0) builder.Triangle(topLeft, topRight, bottomRight);
        }
    }
    return Finish(mesh, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder builder{*mesh};
    const Vector3 half = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 normal = axes[axis] * sign;
            // Two directions across the face such that Cross(u, v) = normal.
            const Vector3 u = axes[(axis + 1) % 3] * sign;
            const Vector3 v = axes[(axis + 2) % 3];
            const Vector3 centre = Vector3::Scale(normal, half);
            const Vector3 du = Vector3::Scale(u, half), dv = Vector3::Scale(v, half);
            const int a = builder.Vertex(centre - du - dv, normal, {0, 0});
            const int b = builder.Vertex(centre - du + dv, normal, {0, 1});
            const int c = builder.Vertex(centre + du + dv, normal, {1, 1});
            const int d = builder.Vertex(centre + du - dv, normal, {1, 0});
            builder.Quad(a, d, c, b);
        }
    }
    return Finish(mesh, "Box");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    std::vector<Vector2> outline;
    const int count = std::max(3, segments);
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        outline.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder builder{*mesh};
    AddWall(builder, outline, -height * 0.5f, height * 0.5f, false);
    AddCap(builder, outline, height * 0.5f, true);
    AddCap(builder, outline, -height * 0.5f, false);
    return Finish(mesh, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int resolution) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder builder{*mesh};
    const int cells = std::max(1, resolution);
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column) {
            const Vector2 t(static_cast<float>(column) / cells, static_cast<float>(row) / cells);
            builder.Vertex({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, Vector3::up(), t);
        }
    }
    const int stride = cells + 1;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int corner = row * stride + column;
            builder.Quad(corner, corner + stride, corner + stride + 1, corner + 1);
        }
    }
    return Finish(mesh, "Plane");
}

std::shared_ptr<Mesh> Mesh::ExtrudedOutline(const std::vector<Vector2>& outline, float height) {
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vector2> clean = CleanOutline(outline);
    if (!UsableOutline(clean, "Mesh::ExtrudedOutline")) return Finish(mesh, "ExtrudedOutline");
    MeshBuilder builder{*mesh};
    AddWall(builder, clean, 0.0f, height, false);
    AddCap(builder, clean, height, true);
    AddCap(builder, clean, 0.0f, false);
    return Finish(mesh, "ExtrudedOutline");
}

std::shared_ptr<Mesh> Mesh::Tray(const std::vector<Vector2>& outline, float floorThickness,
                                 float wallHeight, float wallThickness) {
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vector2> clean = CleanOutline(outline);
    if (!UsableOutline(clean, "Mesh::Tray")) return Finish(mesh, "Tray");
    const std::vector<Vector2> inner = Inset(clean, wallThickness);
    const float top = floorThickness + wallHeight;
    MeshBuilder builder{*mesh};
    AddWall(builder, clean, 0.0f, top, false);
    AddCap(builder, clean, 0.0f, false);
    AddWall(builder, inner, floorThickness, top, true);
    AddCap(builder, inner, floorThickness, true);
    // The rim between the outer and inner outline, facing up.
    const int first = static_cast<int>(mesh->vertices.size());
    for (std::size_t i = 0; i < clean.size(); ++i) {
        builder.Vertex(OnFloor(clean[i], top), Vector3::up(), clean[i]);
        builder.Vertex(OnFloor(inner[i], top), Vector3::up(), inner[i]);
    }
    const int count = static_cast<int>(clean.size());
    for (int i = 0; i < count; ++i) {
        const int outer0 = first + 2 * i, inner0 = outer0 + 1;
        const int outer1 = first + 2 * ((i + 1) % count), inner1 = outer1 + 1;
        builder.Quad(outer0, inner0, inner1, outer1);
    }
    return Finish(mesh, "Tray");
}

}  // namespace engine
