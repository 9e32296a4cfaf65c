#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/math/mesh_geometry.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, FreezePositionYHoldsTheHeightExactlyUnderCollisions) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* slider = Ball("slider", {0, 1.0f, 0}, 0.25f);
    auto* body = slider->GetComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    // Balls dropping onto it from above and slightly to the side push it
    // sideways and down.
    for (int i = 0; i < 4; ++i) {
        GameObject* dropper =
            Ball("dropper" + std::to_string(i), {0.2f, 2.0f + i, 0.05f * i}, 0.25f);
        dropper->GetComponent<Rigidbody>()->SetMass(5);
    }
    const float height = slider->transform()->position().y;
    float lowest = height, highest = height;
    for (int frame = 0; frame < 120; ++frame) {
        Steps(1);
        lowest = std::min(lowest, slider->transform()->position().y);
        highest = std::max(highest, slider->transform()->position().y);
    }
    EXPECT_EQ(lowest, height);
    EXPECT_EQ(highest, height);
    EXPECT_EQ(body->velocity().y, 0.0f);
    EXPECT_GT(std::fabs(slider->transform()->position().x), 0.05f);
}

TEST_F(Bodies, KinematicSwitchesBothWaysInPlace) {
    GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f, true);
    auto* body = ball->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);
    body->SetIsKinematic(false);
    Steps(10);
    const float fallen = ball->transform()->position().y;
    EXPECT_LT(fallen, 4.9f);
    EXPECT_LT(body->velocity().y, -1.0f);
    body->SetIsKinematic(true);
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, fallen);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    body->SetIsKinematic(false);
    Steps(1);
    // Made dynamic again, it starts from rest, not from its old fall.
    EXPECT_GT(body->velocity().y, -0.5f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndDynamicOnesWriteBack) {
    GameObject* platform = Box("platform", {0, 0, 0}, {2, 0.2f, 2});
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* ball = Ball("ball", {0, 0.6f, 0}, 0.5f);
    Steps(20);
    EXPECT_NEAR(ball->transform()->position().y, 0.6f, 0.02f);
    // Code moves the kinematic platform away: the ball loses its support.
    platform->transform()->SetPosition({10, 0, 0});
    Steps(20);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
    // Code moves the dynamic ball: the body jumps there and goes on from it.
    ball->transform()->SetPosition({10, 1.0f, 0});
    Steps(30);
    EXPECT_NEAR(ball->transform()->position().x, 10.0f, 0.01f);
    EXPECT_NEAR(ball->transform()->position().y, 0.6f, 0.02f);
}

TEST_F(Bodies, BodiesUnderAMovingParentWriteBackInLocalSpace) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({3, 0, 0});
    holder->transform()->SetLocalScale({2, 2, 2});
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f);
    ball->transform()->SetParent(holder->transform(), false);
    ball->transform()->SetLocalPosition({0, 1, 0});
    Steps(100);
    // Radius 0.25 scaled by 2: the ball rests half a unit above the floor.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->transform()->localPosition().y, 0.25f, 0.01f);
}

TEST_F(Bodies, MovePositionSweepsAKinematicBodyIntoWhatItMeets) {
    GameObject* pusher = Box("pusher", {-2, 0.5f, 0}, {0.5f, 1, 2});
    auto* body = pusher->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        body->MovePosition({-2.0f + 0.05f * frame, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, -2.0f + 0.05f * 39, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 0.2f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, EachModeChangesTheVelocityByItsRule) {
    GameObject* ball = Ball("ball", {0, 0, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetMass(2);
    body->SetUseGravity(false);
    Steps(1);
    body->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Mass 2, a push of 10 along x, one step of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, ForceAtAnOffsetAlsoTurnsAndFrozenAxesIgnoreIt) {
    GameObject* ball = Ball("ball", {0, 0, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    Steps(1);
    body->AddForceAtPosition({0, 10, 10}, {0, 0.5f, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(body->velocity().y, 0.0f);
    EXPECT_GT(body->velocity().z, 1.0f);
    EXPECT_GT(body->angularVelocity().magnitude(), 0.1f);
}

TEST_F(Bodies, GlobalGravityChangesAtRunTime) {
    GameObject* ball = Ball("ball", {0, 0, 0});
    GameObject* floating = Ball("floating", {5, 0, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    Physics::SetGravity({0, 5, 0});
    Steps(10);
    EXPECT_GT(ball->transform()->position().y, 0.05f);
    EXPECT_EQ(floating->transform()->position().y, 0.0f);
    Runtime::Reset();
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

// A wall with no thickness at x = 0, made of two triangles.
std::shared_ptr<MeshGeometry> ThinWall() {
    auto mesh = std::make_shared<MeshGeometry>();
    mesh->vertices = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

struct TunnelCase {
    const char* name;
    CollisionDetectionMode mode;
    bool passesThrough;
};

class ThinWalls : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(ThinWalls, ContinuousModesStopAFastSmallBall) {
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<MeshCollider>()->SetSharedMesh(ThinWall());
    GameObject* ball = Ball("ball", {-0.5f, 0, 0}, 0.05f);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(GetParam().mode);
    body->SetVelocity({60, 0, 0});  // 1.2 units per step, 24 ball radii
    Steps(10);
    EXPECT_EQ(ball->transform()->position().x > 0.0f, GetParam().passesThrough);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ThinWalls,
    ::testing::Values(TunnelCase{"Discrete", CollisionDetectionMode::Discrete, true},
                      TunnelCase{"Continuous", CollisionDetectionMode::Continuous, false},
                      TunnelCase{"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

using Contacts = PhysicsTest;

TEST_F(Contacts, TwoBallsMeetingReportOneEnterEachWithTheContact) {
    GameObject* left = Ball("left", {-2, 0, 0}, 0.5f);
    GameObject* right = Ball("right", {2, 0, 0}, 0.5f);
    auto* leftLog = left->AddComponent<MessageLog>();
    auto* rightLog = right->AddComponent<MessageLog>();
    for (GameObject* ball : {left, right}) ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    left->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    right->GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
    for (int frame = 0; frame < 40 && leftLog->lines.empty(); ++frame) Steps(1);
    EXPECT_EQ(leftLog->lines, (std::vector<std::string>{"CollisionEnter:right"}));
    EXPECT_EQ(rightLog->lines, (std::vector<std::string>{"CollisionEnter:left"}));
    ASSERT_EQ(leftLog->collisions.size(), 1u);
    const Collision& seenByLeft = leftLog->collisions.front();
    ASSERT_GT(seenByLeft.contactCount(), 0);
    const ContactPoint contact = seenByLeft.GetContact(0);
    EXPECT_NEAR(contact.normal.x, -1.0f, 1e-3f);  // away from the right ball
    EXPECT_NEAR(contact.point.x,
                (left->transform()->position().x + right->transform()->position().x) / 2, 0.05f);
    EXPECT_EQ(seenByLeft.rigidbody, right->GetComponent<Rigidbody>());
    // As they met, not after the contact stopped them.
    EXPECT_NEAR(seenByLeft.relativeVelocity.x, 6.0f, 1e-3f);
    EXPECT_NEAR(rightLog->collisions.front().relativeVelocity.x, -6.0f, 1e-3f);
    // Pulled apart by code, they report the exit.
    right->transform()->SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(leftLog->Count("CollisionExit:right"), 1);
    EXPECT_EQ(rightLog->Count("CollisionExit:left"), 1);
}

TEST_F(Contacts, ContactsOfAChildColliderNameThatChild) {
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<MessageLog>();
    GameObject* cart = GameObject::Create("cart");
    cart->transform()->SetPosition({0, 0.76f, 0});
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<MessageLog>();
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    wheel->transform()->SetLocalPosition({0.5f, -0.5f, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
    GameObject* other = GameObject::Create("otherWheel", cart->transform());
    other->transform()->SetLocalPosition({-0.5f, -0.5f, 0});
    other->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Steps(10);
    // Each wheel touches the floor under its own name, and the cart hears both.
    ASSERT_GE(floorLog->lines.size(), 2u);
    std::vector<std::string> first(floorLog->lines.begin(), floorLog->lines.begin() + 2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first,
              (std::vector<std::string>{"CollisionEnter:otherWheel", "CollisionEnter:wheel"}));
    EXPECT_EQ(
        cartLog->Count("CollisionEnter:floor"),
        floorLog->Count("CollisionEnter:wheel") + floorLog->Count("CollisionEnter:otherWheel"));
}

struct GoneCase {
    const char* name;
    std::function<void(GameObject* ball)> leave;
    // Null: the ball is gone for good.
    std::function<void(GameObject* ball)> comeBack;
};

class TouchingBallGoes : public PhysicsTest, public ::testing::WithParamInterface<GoneCase> {};

// As with triggers, a ball that goes away while it touches the floor sends no
// exit; one that comes back touches anew; lifted off, it sends the exit.
TEST_P(TouchingBallGoes, NoExitThenANewEnterThenTheRealExit) {
    const GoneCase& c = GetParam();
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<MessageLog>();
    GameObject* ball = Ball("ball", {0, 0.5f, 0});
    Steps(10);
    ASSERT_EQ(floorLog->lines, (std::vector<std::string>{"CollisionEnter:ball"}));
    c.leave(ball);
    Steps(2);
    EXPECT_EQ(floorLog->lines, (std::vector<std::string>{"CollisionEnter:ball"}));
    if (!c.comeBack) return;
    c.comeBack(ball);
    Steps(2);
    ball->transform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(floorLog->lines,
              (std::vector<std::string>{"CollisionEnter:ball", "CollisionEnter:ball",
                                        "CollisionExit:ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TouchingBallGoes,
    ::testing::Values(
        GoneCase{"Deactivate", [](GameObject* ball) { ball->SetActive(false); },
                 [](GameObject* ball) { ball->SetActive(true); }},
        GoneCase{"DisableCollider",
                 [](GameObject* ball) { ball->GetComponent<SphereCollider>()->SetEnabled(false); },
                 [](GameObject* ball) { ball->GetComponent<SphereCollider>()->SetEnabled(true); }},
        GoneCase{"Destroy", [](GameObject* ball) { Object::Destroy(ball); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Balls destroyed together leave Bullet together: the survivors keep resting
// and touching, rays and new balls find nothing where the others were.
TEST_F(Contacts, ManyBallsDestroyedInOneFrameAreGoneAndTheRestCarryOn) {
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* floorLog = floor->AddComponent<MessageLog>();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 20; ++i) {
        balls.push_back(Ball("ball" + std::to_string(i), {i * 0.9f - 9.0f, 0.5f, 0}, 0.5f));
    }
    Steps(10);
    ASSERT_EQ(floorLog->lines.size(), 20u);
    for (std::size_t i = 0; i < balls.size(); i += 2) Object::Destroy(balls[i]);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-9.0f, 3, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), floor);
    GameObject* dropped = Ball("dropped", {-9.0f, 2.0f, 0}, 0.3f);
    Steps(60);
    EXPECT_NEAR(dropped->transform()->position().y, 0.3f, 0.02f);
    for (std::size_t i = 1; i < balls.size(); i += 2) {
        SCOPED_TRACE(balls[i]->name);
        EXPECT_NEAR(balls[i]->transform()->position().y, 0.5f, 0.02f);
    }
    EXPECT_EQ(floorLog->Count("CollisionEnter:dropped"), 1);
    EXPECT_EQ(floorLog->lines.size(), 21u);
}

TEST_F(Contacts, KinematicAndStaticPairsNeverReportContacts) {
    GameObject* floor = Box("floor", {0, 0, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<MessageLog>();
    GameObject* ball = Ball("ball", {0, 0.4f, 0}, 0.5f, true);
    auto* ballLog = ball->AddComponent<MessageLog>();
    Steps(5);
    EXPECT_TRUE(floorLog->lines.empty());
    EXPECT_TRUE(ballLog->lines.empty());
}

TEST_F(Contacts, IgnoredLayersNeitherTouchNorReport) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->SetLayer(8);
    GameObject* ball = Ball("ball", {0, 1, 0});
    ball->SetLayer(9);
    auto* log = ball->AddComponent<MessageLog>();
    Steps(40);
    EXPECT_LT(ball->transform()->position().y, -0.5f);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
}

TEST_F(Bodies, StillKinematicAndFrozenBodiesSleepUntilMoved) {
    GameObject* kinematic = Ball("kinematic", {0, 0, 0}, 0.5f, true);
    GameObject* frozen = Ball("frozen", {3, 0, 0});
    frozen->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    GameObject* falling = Ball("falling", {6, 0, 0});
    Steps(2);
    EXPECT_TRUE(kinematic->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_TRUE(frozen->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_FALSE(falling->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(frozen->transform()->position(), Vector3(3, 0, 0));
    // A frozen ball moved by code (as a melting ball is) goes where it is put
    // and pushes a dynamic ball out of the way.
    GameObject* bystander = Ball("bystander", {3, -2, 0});
    bystander->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    for (int frame = 1; frame <= 20; ++frame) {
        frozen->transform()->SetPosition({3, -0.1f * frame, 0});
        Steps(1);
    }
    EXPECT_NEAR(frozen->transform()->position().y, -2.0f, 1e-5f);
    EXPECT_GT((bystander->transform()->position() - Vector3(3, -2, 0)).magnitude(), 0.3f);
}

}  // namespace
