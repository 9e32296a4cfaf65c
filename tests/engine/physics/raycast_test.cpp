#include <memory>

#include "engine/core/mesh_source.h"
#include "engine/math/mesh_geometry.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

constexpr int kPaintLayer = 5;

// A 2 x 2 square facing up, uv (0,0) at its -x -z corner and (1,1) at +x +z.
std::shared_ptr<MeshGeometry> Square() {
    auto mesh = std::make_shared<MeshGeometry>();
    mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// What the renderer's MeshFilter is to a mesh collider beside it.
struct HeldMesh : MeshSource {
    std::shared_ptr<MeshGeometry> geometry;
    std::shared_ptr<MeshGeometry> sharedGeometry() const override { return geometry; }
};

// The area mesh of the paint step: a mesh object that gets its collider added
// in the same frame as the ray is cast.
GameObject* AreaMesh() {
    GameObject* area = GameObject::Create("areaMesh");
    area->transform()->SetPosition({10, 0, 0});
    area->SetLayer(kPaintLayer);
    area->AddComponent<HeldMesh>()->geometry = Square();
    return area;
}

using Raycasts = PhysicsTest;

TEST_F(Raycasts, HitsAMeshColliderAddedThisFrameWithItsTriangleAndUv) {
    GameObject* area = AreaMesh();
    Steps(1);
    auto* collider = area->AddComponent<MeshCollider>();
    ASSERT_EQ(collider->sharedMesh(), area->GetComponent<HeldMesh>()->geometry);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10.5f, 3, 0.5f}, Vector3::down(), hit, Physics::kInfinity,
                                 1 << kPaintLayer));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR((hit.point - Vector3(10.5f, 0, 0.5f)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);  // the +x +z point lies in the first triangle
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-4f);
    // Destroyed again at once, as the paint step does, it is no longer hit.
    Object::DestroyImmediate(collider);
    EXPECT_FALSE(
        Physics::Raycast({10.5f, 3, 0.5f}, Vector3::down(), Physics::kInfinity, 1 << kPaintLayer));
}

struct MaskCase {
    const char* name;
    int blockerLayer;
    int mask;
    const char* expectedHit;  // nullptr: nothing
};

class RaycastMasks : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMasks, TheMaskChoosesWhichCollidersTheRaySees) {
    const MaskCase& c = GetParam();
    AreaMesh()->AddComponent<MeshCollider>();
    GameObject* blocker = Box("blocker", {10, 1, 0}, {1, 0.2f, 1});
    blocker->SetLayer(c.blockerLayer);
    RaycastHit hit;
    const bool hitSomething = Physics::Raycast({10, 3, 0}, Vector3::down(), hit, 100, c.mask);
    ASSERT_EQ(hitSomething, c.expectedHit != nullptr);
    if (hitSomething) {
        EXPECT_EQ(hit.collider->gameObject()->name, c.expectedHit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMasks,
    ::testing::Values(MaskCase{"DefaultSeesTheNearest", 0, Physics::kDefaultRaycastLayers,
                               "blocker"},
                      MaskCase{"PaintLayerOnly", 0, 1 << kPaintLayer, "areaMesh"},
                      MaskCase{"IgnoreRaycastLayerIsSkipped", Physics::kIgnoreRaycastLayer,
                               Physics::kDefaultRaycastLayers, "areaMesh"},
                      MaskCase{"NoLayer", 0, 1 << 7, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, StopsAtTheMaximumDistanceAndAZeroDirectionHitsNothing) {
    Box("wall", {0, 0, 6}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 5.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero()));
}

struct TriggerQueryCase {
    const char* name;
    bool globalSetting;
    QueryTriggerInteraction call;
    const char* nearestHit;
    std::size_t hitsInAll;
};

class TriggerQueries : public PhysicsTest,
                       public ::testing::WithParamInterface<TriggerQueryCase> {};

// A trigger in front of a wall: the call's choice wins over the global
// setting, which decides when the call leaves it to it.
TEST_P(TriggerQueries, TheCallOrElseTheGlobalSettingDecidesWhetherTriggersAreHit) {
    const TriggerQueryCase& c = GetParam();
    Box("trigger", {0, 0, 3}, {1, 1, 1}, true);
    Box("wall", {0, 0, 6}, {1, 1, 1});
    Physics::SetQueriesHitTriggers(c.globalSetting);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, c.call));
    EXPECT_EQ(hit.collider->gameObject()->name, c.nearestHit);
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward()), Physics::kInfinity,
                                  Physics::kDefaultRaycastLayers, c.call)
                  .size(),
              c.hitsInAll);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TriggerQueries,
    ::testing::Values(
        TriggerQueryCase{"GlobalOn", true, QueryTriggerInteraction::UseGlobal, "trigger", 2},
        TriggerQueryCase{"GlobalOff", false, QueryTriggerInteraction::UseGlobal, "wall", 1},
        TriggerQueryCase{"IgnoredThisCall", true, QueryTriggerInteraction::Ignore, "wall", 1},
        TriggerQueryCase{"HitThisCall", false, QueryTriggerInteraction::Collide, "trigger", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, TriggersAreHitByDefaultAndTheSettingComesBackOnReset) {
    EXPECT_TRUE(Physics::queriesHitTriggers());
    Box("trigger", {0, 0, 3}, {1, 1, 1}, true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    Runtime::Reset();
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(Raycasts, RaycastAllListsEveryColliderNearestFirst) {
    Box("far", {0, 0, 9}, {1, 1, 1});
    Box("near", {0, 0, 3}, {1, 1, 1});
    Ball("middle", {0, 0, 6}, 0.5f, true);
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward()));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "near");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "middle");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "far");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
}

TEST_F(Raycasts, SeesTransformsMovedThisFrame) {
    GameObject* target = Ball("target", {0, 0, 5}, 0.5f, true);
    Steps(1);
    target->transform()->SetPosition({4, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
}

TEST_F(Raycasts, LaterMovesInTheSameFrameShowAfterSyncTransforms) {
    GameObject* target = Ball("target", {0, 0, 5}, 0.5f, true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    target->transform()->SetPosition({4, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    // A layer change needs no sync.
    target->SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({4, 0, 0}, Vector3::forward()));
}

TEST_F(Raycasts, ColliderRaycastTestsThatColliderAlone) {
    Box("front", {0, 0, 2}, {1, 1, 1});
    GameObject* back = Box("back", {0, 0, 5}, {1, 1, 1}, true);
    RaycastHit hit;
    ASSERT_TRUE(
        back->GetComponent<BoxCollider>()->Raycast(Ray({0, 0, 0}, Vector3::forward()), hit, 100));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST_F(Raycasts, AMeshColliderWithoutAMeshLogsAndIsIgnored) {
    GameObject* empty = GameObject::Create("empty");
    empty->AddComponent<MeshCollider>();
    auto broken = std::make_shared<MeshGeometry>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    broken->triangles = {0, 1, 7};
    GameObject* bad = GameObject::Create("bad");
    bad->AddComponent<MeshCollider>()->SetSharedMesh(broken);
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0}, Vector3::down()));
    Steps(2);
}

}  // namespace
