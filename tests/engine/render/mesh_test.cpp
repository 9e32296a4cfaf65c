#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/mesh.h"
#include "render_test_support.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 boundsMin;
    Vector3 boundsMax;
    bool closed;
};

std::vector<Vector2> Circle(float radius, int points) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

// Concave, and given clockwise, to make the builder work for it.
std::vector<Vector2> Star() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        const float angle = -2.0f * kPi * static_cast<float>(i) / 10.0f;
        const float radius = i % 2 == 0 ? 2.0f : 0.8f;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

std::vector<Vector2> LShape() { return {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}; }

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"sphere",
         [] { return Mesh::Sphere(0.5f, 24, 16); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        // Five columns and three rows: corners at 0, 72, ... degrees, rows at
        // 60 and 120 degrees from the top.
        {"coarse sphere",
         [] { return Mesh::Sphere(2.0f, 5, 3); },
         {2.0f * std::sin(kPi / 3) * std::cos(0.8f * kPi), -2.0f,
          -2.0f * std::sin(kPi / 3) * std::sin(0.4f * kPi)},
         {2.0f * std::sin(kPi / 3), 2.0f, 2.0f * std::sin(kPi / 3) * std::sin(0.4f * kPi)},
         true},
        {"box",
         [] {
             return Mesh::Box({2, 4, 6});
         },
         {-1, -2, -3},
         {1, 2, 3},
         true},
        {"cylinder",
         [] { return Mesh::Cylinder(0.5f, 2.0f, 16); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"plane",
         [] {
             return Mesh::Plane({4, 2}, 3);
         },
         {-2, 0, -1},
         {2, 0, 1},
         false},
        {"extruded L",
         [] { return Mesh::ExtrudedOutline(LShape(), 0.5f); },
         {0, 0, 0},
         {3, 0.5f, 3},
         true},
        {"extruded star",
         [] { return Mesh::ExtrudedOutline(Star(), 1.0f); },
         {-2.0f * std::cos(0.2f * kPi), 0, -2.0f * std::sin(0.4f * kPi)},
         {2, 1, 2.0f * std::sin(0.4f * kPi)},
         true},
        {"round tray",
         [] { return Mesh::Tray(Circle(3.0f, 48), 0.2f, 0.6f, 0.25f); },
         {-3, 0, -3},
         {3, 0.8f, 3},
         true},
        {"star tray",
         [] { return Mesh::Tray(Star(), 0.1f, 0.3f, 0.1f); },
         {-2.0f * std::cos(0.2f * kPi), 0, -2.0f * std::sin(0.4f * kPi)},
         {2, 0.4f, 2.0f * std::sin(0.4f * kPi)},
         true},
    };
    return shapes;
}

using PositionKey = std::tuple<long, long, long>;

PositionKey Weld(Vector3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

class MeshTest : public RenderTest {};

TEST_F(MeshTest, ProceduralShapesHaveConsistentArraysAndUnitNormals) {
    for (const Shape& shape : Shapes()) {
        const auto mesh = shape.make();
        ASSERT_TRUE(mesh->IsValid()) << shape.name;
        EXPECT_GT(mesh->triangleCount(), 0) << shape.name;
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size()) << shape.name;
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size()) << shape.name;
        for (const Vector3& normal : mesh->normals) {
            ASSERT_NEAR(normal.magnitude(), 1.0f, 1e-4f) << shape.name;
        }
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(MeshTest, TrianglesFaceTheWayTheirNormalsPoint) {
    // Clockwise seen from the front: the geometric normal by that rule must
    // agree with the stored normals, or the GPU culls the wrong side.
    for (const Shape& shape : Shapes()) {
        const auto mesh = shape.make();
        for (int t = 0; t < mesh->triangleCount(); ++t) {
            const int a = mesh->triangles[3 * t], b = mesh->triangles[3 * t + 1],
                      c = mesh->triangles[3 * t + 2];
            const Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a],
                                                mesh->vertices[c] - mesh->vertices[a]);
            if (face.magnitude() < 1e-7f) continue;
            const Vector3 stored = (mesh->normals[a] + mesh->normals[b] + mesh->normals[c]);
            ASSERT_GT(Vector3::Dot(face.normalized(), stored.normalized()), 0.2f)
                << shape.name << " triangle " << t;
        }
    }
}

TEST_F(MeshTest, ClosedShapesShareEveryEdgeWithOneOppositeTriangle) {
    for (const Shape& shape : Shapes()) {
        if (!shape.closed) continue;
        const auto mesh = shape.make();
        // Directed edges between welded positions: a closed, consistently
        // wound surface uses each once, and its reverse once.
        std::map<std::pair<PositionKey, PositionKey>, int> edges;
        for (int t = 0; t < mesh->triangleCount(); ++t) {
            for (int corner = 0; corner < 3; ++corner) {
                const PositionKey from = Weld(mesh->vertices[mesh->triangles[3 * t + corner]]);
                const PositionKey to =
                    Weld(mesh->vertices[mesh->triangles[3 * t + (corner + 1) % 3]]);
                if (from != to) ++edges[{from, to}];
            }
        }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << shape.name;
    }
}

TEST_F(MeshTest, BoundsEncloseExactlyTheShape) {
    for (const Shape& shape : Shapes()) {
        const auto mesh = shape.make();
        const Bounds bounds = mesh->bounds();
        EXPECT_LT(Vector3::Distance(bounds.min(), shape.boundsMin), 1e-4f) << shape.name;
        EXPECT_LT(Vector3::Distance(bounds.max(), shape.boundsMax), 1e-4f) << shape.name;
    }
}

TEST_F(MeshTest, SphereVerticesLieOnTheSphere) {
    const auto mesh = Mesh::Sphere(1.5f, 12, 8);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        EXPECT_NEAR(mesh->vertices[i].magnitude(), 1.5f, 1e-4f);
        EXPECT_GT(Vector3::Dot(mesh->vertices[i].normalized(), mesh->normals[i]), 0.9999f);
    }
}

TEST_F(MeshTest, RecalculateNormalsSmoothsSharedVerticesAndMovesTheVersion) {
    // A tent of two triangles sharing an edge: the shared vertices get the
    // mean of both faces.
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0.5f}, {-1, 1, 0.5f}};
    mesh.triangles = {0, 2, 1, 0, 1, 3};
    const auto before = mesh.version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.version(), before);
    ASSERT_EQ(mesh.normals.size(), 4u);
    EXPECT_LT(Vector3::Distance(mesh.normals[0], Vector3(0, -1, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(mesh.normals[2], Vector3(1, -1, 0).normalized()), 1e-4f);
}

TEST_F(MeshTest, BadInputIsReportedNotDrawn) {
    struct Case {
        std::string name;
        std::function<void(Mesh&)> damage;
    };
    const std::vector<Case> cases = {
        {"index past the end", [](Mesh& m) { m.triangles.push_back(99); }},
        {"negative index", [](Mesh& m) { m.triangles[1] = -1; }},
        {"short normals", [](Mesh& m) { m.normals.pop_back(); }},
        {"partial triangle", [](Mesh& m) { m.triangles.resize(m.triangles.size() - 1); }},
        {"colours for some vertices", [](Mesh& m) { m.colors.resize(2); }},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::Box();
        c.damage(*mesh);
        const int before = errors();
        EXPECT_FALSE(mesh->IsValid()) << c.name;
        EXPECT_EQ(errors(), before + 1) << c.name;
        // Still safe to work on.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    }
}

TEST_F(MeshTest, DegenerateOutlinesGiveAnEmptyMeshAndOneError) {
    const std::vector<std::vector<Vector2>> outlines = {
        {}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 0}}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
    for (const auto& outline : outlines) {
        const int before = errors();
        EXPECT_EQ(Mesh::ExtrudedOutline(outline, 1.0f)->triangleCount(), 0);
        EXPECT_EQ(Mesh::Tray(outline, 0.1f, 0.5f, 0.1f)->triangleCount(), 0);
        EXPECT_EQ(errors(), before + 2);
    }
}

TEST_F(MeshTest, CopiesAreIndependent) {
    const auto original = Mesh::Box();
    Mesh copy(*original);
    copy.vertices[0] = {9, 9, 9};
    EXPECT_NE(original->vertices[0], copy.vertices[0]);
    EXPECT_EQ(copy.bounds().size(), original->bounds().size());
    EXPECT_NE(copy.GetInstanceID(), original->GetInstanceID());
}

}  // namespace
