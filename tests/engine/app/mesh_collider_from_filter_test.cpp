#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

using MeshColliderFromFilter = PhysicsTest;

// The renderer's mesh and the physics collider meet only here, above both:
// a collider added beside a MeshFilter takes its mesh, as a level's plate does.
TEST_F(MeshColliderFromFilter, AColliderBesideAMeshFilterTakesItsMesh) {
    GameObject* plate = GameObject::Create("plate");
    auto* filter = plate->AddComponent<MeshFilter>();
    filter->mesh = Mesh::Plane({4, 4}, 2);
    auto* collider = plate->AddComponent<MeshCollider>();
    EXPECT_EQ(collider->sharedMesh(), filter->mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 2, 0.5f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

}  // namespace
