#include "engine/app/collider_pointer_events.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

struct PointerLog : MonoBehaviour {
    std::vector<std::string> lines;
    void OnMouseDown() override { lines.push_back("Down"); }
    void OnMouseDrag() override { lines.push_back("Drag"); }
    void OnMouseUp() override { lines.push_back("Up"); }
};

class PointerEvents : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ColliderPointerEvents::Reset();
        GameObject* camera = GameObject::Create("camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        GameObject* cannon = Box("cannon", {0, 0, 0}, {2, 2, 2});
        log = cannon->AddComponent<PointerLog>();
        other = Box("other", {0, 0, 20}, {50, 50, 1})->AddComponent<PointerLog>();
    }

    const Vector2 center{Screen::width() / 2.0f, Screen::height() / 2.0f};
    const Vector2 corner{5.0f, 5.0f};
    PointerLog* log = nullptr;
    PointerLog* other = nullptr;
};

TEST_F(PointerEvents, PressDragAndReleaseGoToTheObjectPressedOn) {
    ColliderPointerEvents::Process(true, center);
    // The drag goes on to the pressed object even off its collider.
    ColliderPointerEvents::Process(true, corner);
    ColliderPointerEvents::Process(true, corner);
    ColliderPointerEvents::Process(false, corner);
    ColliderPointerEvents::Process(false, corner);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Down", "Drag", "Drag", "Up"}));
    EXPECT_TRUE(other->lines.empty());
}

TEST_F(PointerEvents, APressOffTheColliderReachesWhatIsBehind) {
    ColliderPointerEvents::Process(true, corner);
    ColliderPointerEvents::Process(false, corner);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(other->lines, (std::vector<std::string>{"Down", "Up"}));
}

TEST_F(PointerEvents, TheIgnoreRaycastLayerAndMissingCameraSendNothing) {
    log->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
    other->gameObject()->SetActive(false);
    ColliderPointerEvents::Process(true, center);
    ColliderPointerEvents::Process(false, center);
    EXPECT_TRUE(log->lines.empty());
    log->gameObject()->SetLayer(0);
    GameObject::Find("camera")->SetActive(false);
    ColliderPointerEvents::Process(true, center);
    ColliderPointerEvents::Process(false, center);
    EXPECT_TRUE(log->lines.empty());
}

// As ray casts do, presses reach triggers unless queries are told to skip
// them; then they go to what is behind.
TEST_F(PointerEvents, TriggerCollidersTakePressesWhileQueriesHitTriggers) {
    log->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ColliderPointerEvents::Process(true, center);
    ColliderPointerEvents::Process(false, center);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Down", "Up"}));
    Physics::SetQueriesHitTriggers(false);
    ColliderPointerEvents::Process(true, center);
    ColliderPointerEvents::Process(false, center);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"Down", "Up"}));
    EXPECT_EQ(other->lines, (std::vector<std::string>{"Down", "Up"}));
}

}  // namespace
