#include <functional>
#include <memory>

#include "engine/core/debug.h"
#include "engine/math/mesh_geometry.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

std::shared_ptr<MeshGeometry> CubeMesh() {
    auto mesh = std::make_shared<MeshGeometry>();
    for (int corner = 0; corner < 8; ++corner) {
        mesh->vertices.emplace_back((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                    (corner & 4) ? 0.5f : -0.5f);
    }
    mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

struct RestCase {
    const char* name;
    std::function<void(GameObject&)> build;
    // Where the object's origin comes to rest on a floor at y = 0.
    float restHeight;
};

class RestingShapes : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingShapes, ComeToRestAtTheHeightTheirGeometrySays) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* object = GameObject::Create("shape");
    object->transform()->SetPosition({0, 3, 0});
    GetParam().build(*object);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(150);
    EXPECT_NEAR(object->transform()->position().y, GetParam().restHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingShapes,
    ::testing::Values(
        RestCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(0.3f); },
                 0.3f},
        RestCase{"SphereOffCentre",
                 [](GameObject& o) {
                     auto* sphere = o.AddComponent<SphereCollider>();
                     sphere->SetRadius(0.3f);
                     sphere->SetCenter({0, 1, 0});
                 },
                 -0.7f},
        RestCase{"ScaledSphere",
                 [](GameObject& o) {
                     o.transform()->SetLocalScale({2, 2, 2});
                     o.AddComponent<SphereCollider>()->SetRadius(0.3f);
                 },
                 0.6f},
        RestCase{"Box",
                 [](GameObject& o) {
                     o.AddComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
                 },
                 0.2f},
        RestCase{"StandingCapsule",
                 [](GameObject& o) {
                     auto* capsule = o.AddComponent<CapsuleCollider>();
                     capsule->SetRadius(0.25f);
                     capsule->SetHeight(2.0f);
                 },
                 1.0f},
        RestCase{"LyingCapsule",
                 [](GameObject& o) {
                     auto* capsule = o.AddComponent<CapsuleCollider>();
                     capsule->SetRadius(0.25f);
                     capsule->SetHeight(2.0f);
                     capsule->SetDirection(2);
                 },
                 0.25f},
        RestCase{"ConvexMesh",
                 [](GameObject& o) {
                     auto* mesh = o.AddComponent<MeshCollider>();
                     mesh->SetSharedMesh(CubeMesh());
                     mesh->SetConvex(true);
                 },
                 0.5f},
        RestCase{"TwoChildColliders",
                 [](GameObject& o) {
                     for (float x : {-0.5f, 0.5f}) {
                         GameObject* child = GameObject::Create("leg", o.transform());
                         child->transform()->SetLocalPosition({x, -0.5f, 0});
                         child->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
                     }
                 },
                 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

using Colliders = PhysicsTest;

TEST_F(Colliders, AConcaveMeshOnADynamicBodyIsLoggedOnceAndStaysPut) {
    const auto log = LogCapture::Install(LogType::Error);
    GameObject* object = GameObject::Create("piece");
    object->transform()->SetPosition({0, 2, 0});
    object->AddComponent<MeshCollider>()->SetSharedMesh(CubeMesh());
    object->AddComponent<Rigidbody>();
    Steps(20);
    Debug::ResetLogHandler();
    EXPECT_EQ(log->errors().size(), 1u);
    EXPECT_FLOAT_EQ(object->transform()->position().y, 2.0f);
}

TEST_F(Colliders, ABodyAddedOrRemovedTakesOrReleasesTheCollidersBelowIt) {
    GameObject* cart = Box("cart", {0, 2, 0}, {1, 1, 1});
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    wheel->transform()->SetLocalPosition({0, -0.6f, 0});
    auto* wheelCollider = wheel->AddComponent<SphereCollider>();
    wheelCollider->SetRadius(0.1f);
    Steps(1);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), nullptr);
    auto* body = cart->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), body);
    EXPECT_EQ(cart->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    Steps(10);
    EXPECT_LT(cart->transform()->position().y, 1.9f);
    Object::DestroyImmediate(body);
    Steps(1);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), nullptr);
    // Static again, the collider still stops a ball.
    GameObject* ball = Ball("ball", {0, cart->transform()->position().y + 2, 0}, 0.2f);
    Steps(100);
    EXPECT_GT(ball->transform()->position().y, cart->transform()->position().y + 0.6f);
}

TEST_F(Colliders, LayerChangesAtRunTimeApplyToTriggers) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* area = Box("area", {0, 0, 0}, {2, 2, 2}, true);
    area->SetLayer(8);
    auto* log = area->AddComponent<MessageLog>();
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.2f, true);
    ball->SetLayer(9);
    Steps(2);
    EXPECT_TRUE(log->lines.empty());
    ball->SetLayer(0);
    Steps(2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter:ball"}));
    ball->SetLayer(9);
    Steps(2);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}));
}

// Deactivated inside, it sends no exit; back, it enters again.
TEST_F(Colliders, AReactivatedChildTriggerEntersAgain) {
    GameObject* area = Box("area", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = area->AddComponent<MessageLog>();
    GameObject* ball = Ball("ball", {5, 0, 0}, 0.2f, true);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject* detection = GameObject::Create("detection", ball->transform());
    auto* trigger = detection->AddComponent<SphereCollider>();
    trigger->SetRadius(0.2f);
    trigger->SetIsTrigger(true);
    ball->transform()->SetPosition({0, 0, 0});
    Steps(2);
    detection->SetActive(false);
    Steps(2);
    detection->SetActive(true);
    Steps(2);
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"TriggerEnter:detection", "TriggerEnter:detection"}));
}

TEST_F(Colliders, AnInstantiatedBallIsABodyOfItsOwn) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* original = Ball("ball", {0, 1, 0}, 0.25f);
    original->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionY);
    GameObject* copy = Object::Instantiate(original, Vector3(3, 2, 0), Quaternion::identity());
    Steps(30);
    EXPECT_FLOAT_EQ(original->transform()->position().y, 1.0f);
    EXPECT_FLOAT_EQ(copy->transform()->position().y, 2.0f);
    copy->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::None);
    Steps(60);
    EXPECT_NEAR(copy->transform()->position().y, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(original->transform()->position().y, 1.0f);
}

TEST_F(Colliders, SizeAndScaleChangesAtRunTimeReshapeTheBody) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Ball("ball", {0, 0.2f, 0}, 0.2f);
    ball->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(30);
    ball->GetComponent<SphereCollider>()->SetRadius(0.5f);
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    ball->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
}

TEST_F(Colliders, ChildCollidersMovedWithinTheirBodyTakeTheBodyAlong) {
    // A kinematic tray of two plates; code slides one plate under a ball.
    GameObject* tray = GameObject::Create("tray");
    tray->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* left = Box("left", {-3, 0, 0}, {1, 0.2f, 1});
    left->transform()->SetParent(tray->transform());
    GameObject* right = Box("right", {3, 0, 0}, {1, 0.2f, 1});
    right->transform()->SetParent(tray->transform());
    GameObject* ball = Ball("ball", {0, 1, 0}, 0.2f);
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(2);
    right->transform()->SetLocalPosition({0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetUseGravity(true);
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.3f, 0.02f);
    // A solid removed just before its body changes does not upset the body.
    Object::DestroyImmediate(left->GetComponent<BoxCollider>());
    tray->GetComponent<Rigidbody>()->SetIsKinematic(false);
    tray->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(10);
    EXPECT_NEAR(ball->transform()->position().y, 0.3f, 0.02f);
}

TEST_F(Colliders, BoundsFollowTheTransformEvenWhenOff) {
    GameObject* object = GameObject::Create("box");
    object->transform()->SetPosition({1, 2, 3});
    object->transform()->SetLocalScale({2, 1, 1});
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0.5f, 0, 0});
    box->SetEnabled(false);
    const Bounds bounds = box->bounds();
    EXPECT_EQ(bounds.center, Vector3(2, 2, 3));
    EXPECT_EQ(bounds.size(), Vector3(2, 2, 3));
}

TEST_F(Colliders, BadValuesAreRefusedWithALogLine) {
    const auto log = LogCapture::Install(LogType::Error);
    GameObject* object = GameObject::Create("object");
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(-1);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(0);
    object->AddComponent<CapsuleCollider>()->SetDirection(5);
    Debug::ResetLogHandler();
    EXPECT_EQ(log->errors().size(), 3u);
    EXPECT_EQ(sphere->radius(), 0.5f);
    EXPECT_EQ(body->mass(), 1.0f);
}

}  // namespace
