#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/prefabs/ball_template.h"
#include "content/prefabs/fill_item_meshes.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/ball_helper.h"

using namespace engine;

namespace {

constexpr float kR = BallTemplate::kRadius;

struct MeshCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
};

std::vector<MeshCase> FillItemMeshCases() {
    return {{"pill", FillItemMeshes::Pill(0.6f * kR, 2.5f * kR)},
            {"gem", FillItemMeshes::Gem(kR)},
            {"star", FillItemMeshes::Star(1.3f * kR, 0.9f * kR)},
            {"heart", FillItemMeshes::Heart(1.1f * kR, 0.95f * kR)}};
}

// Vertices of faceted meshes are split per face; edges are matched by where
// their ends lie.
using Point = std::tuple<long, long, long>;
Point Key(Vector3 v) {
    const auto q = [](float x) { return static_cast<long>(std::lround(x * 1e5f)); };
    return {q(v.x), q(v.y), q(v.z)};
}

// A mesh seen from any side shows only front faces when it is closed and
// every face turns outwards: each edge is walked once each way, and the
// enclosed volume comes out positive.
TEST(FillItemMeshesTest, EveryShapeIsClosedWithItsFacesOutwards) {
    for (const MeshCase& entry : FillItemMeshCases()) {
        SCOPED_TRACE(entry.name);
        const Mesh& mesh = *entry.mesh;
        ASSERT_TRUE(mesh.Problem().empty()) << mesh.Problem();
        ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
        std::map<std::pair<Point, Point>, int> edges;
        float volume = 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const Vector3 corners[3] = {mesh.vertices[mesh.triangles[i]],
                                        mesh.vertices[mesh.triangles[i + 1]],
                                        mesh.vertices[mesh.triangles[i + 2]]};
            for (int k = 0; k < 3; ++k) ++edges[{Key(corners[k]), Key(corners[(k + 1) % 3])}];
            volume += Vector3::Dot(corners[0], Vector3::Cross(corners[1], corners[2])) / 6.0f;
            // Each face's vertex normals lean the way the face turns.
            const Vector3 face = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
            EXPECT_GE(Vector3::Dot(face, mesh.normals[mesh.triangles[i]]), 0.0f)
                << "face " << i / 3;
        }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            const auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1);
        }
        const Vector3 size = mesh.bounds().size();
        EXPECT_GT(volume, 0.1f * size.x * size.y * size.z);
        EXPECT_LT(volume, size.x * size.y * size.z);
    }
}

TEST(FillItemMeshesTest, TheAreaSeenFromAboveIsTheOutlinesArea) {
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float area;
        float tolerance;
    } cases[] = {
        {"box", Mesh::Box(Vector3(2.0f, 1.0f, 3.0f)), 6.0f, 1e-4f},
        // A sphere of 24 x 16 segments is a hair smaller than its disc.
        {"sphere", Mesh::Sphere(1.0f, 24, 16), Mathf::PI, 0.03f * Mathf::PI},
        // A capsule: a rectangle with a half disc at each end (its few
        // facets cut the round ends a little short).
        {"pill", FillItemMeshes::Pill(1.0f, 4.0f), 2.0f * 2.0f + Mathf::PI, 0.07f * 7.14f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_NEAR(FillItemMeshes::AreaSeenFromAbove(*entry.mesh), entry.area, entry.tolerance);
    }
}

class FillItemsTest : public ::testing::Test {
protected:
    void TearDown() override { Runtime::Reset(); }
};

const MeshFilter* MainMesh(const GameObject& item) {
    for (const MeshFilter* filter : item.GetComponentsInChildren<MeshFilter>(true)) {
        if (filter->gameObject()->name == "MainMesh") return filter;
    }
    return nullptr;
}

// The solids of an item, as a box in its own space.
Bounds SolidBounds(const GameObject& item) {
    Bounds bounds;
    bool first = true;
    const auto add = [&](Vector3 low, Vector3 high) {
        const Bounds part((low + high) * 0.5f, high - low);
        if (first) bounds = part;
        bounds.Encapsulate(part);
        first = false;
    };
    for (const SphereCollider* sphere : item.GetComponents<SphereCollider>()) {
        const Vector3 reach = Vector3::one() * sphere->radius();
        add(sphere->center() - reach, sphere->center() + reach);
    }
    for (const BoxCollider* box : item.GetComponents<BoxCollider>()) {
        add(box->center() - box->size() * 0.5f, box->center() + box->size() * 0.5f);
    }
    return bounds;
}

// Each shop entry is a whole ball of its shape: named for the shop's icon,
// drawn as its mesh (the sphere as the impostor), pushing with solids that
// fill the mesh without reaching past it (balls would float apart, or sink
// into each other), and with a paint spot and a splat as wide as it covers.
TEST_F(FillItemsTest, EveryItemIsABallOfItsShapeWithSolidsThatFitIt) {
    const std::vector<Ref<GameObject>> items =
        BallTemplate::BuildFillItems(GameObject::Create("FillItems")->transform());
    ASSERT_EQ(items.size(), std::size(BallTemplate::kShapes));
    const char* names[] = {"Ball_Sphere", "Ball_Cube", "Ball_Pill",
                           "Ball_Gem",    "Ball_Star", "Ball_Heart"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const GameObject& item = *items[i];
        EXPECT_EQ(item.name, names[i]);
        const MeshFilter* main = MainMesh(item);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetComponent<MeshRenderer>()->sphereImpostor, i == 0);
        const Bounds mesh = main->mesh->bounds();
        const Bounds solid = SolidBounds(item);
        // A little leeway: spheres round off corners and points.
        const float slack = 0.1f * kR;
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_LE(solid.max()[axis], mesh.max()[axis] + slack);
            EXPECT_GE(solid.min()[axis], mesh.min()[axis] - slack);
            EXPECT_GE(solid.size()[axis], 0.75f * mesh.size()[axis]);
        }
        const auto* helper = item.GetComponent<game::BallHelper>();
        ASSERT_NE(helper, nullptr);
        EXPECT_GT(helper->_PaintSpotScale, 0.6f);
        EXPECT_LT(helper->_PaintSpotScale, 1.6f);
    }
}

}  // namespace
