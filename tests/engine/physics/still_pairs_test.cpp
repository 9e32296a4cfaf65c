// Pairs whose two sides nothing moves (frozen balls on the mould, in an area,
// under a resting tool) are passed over by the step while they stay still.
// What they reported must hold all the while, and end or begin again as soon
// as one side is moved.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

class StillPairs : public PhysicsTest {
protected:
    static void Freeze(GameObject* object) {
        object->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    static GameObject* Floating(const std::string& name, Vector3 position) {
        GameObject* ball = Ball(name, position, 0.5f);
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        return ball;
    }
};

// One pair kind: what makes it, who listens, what it hears on meeting and on
// parting, and the side that code moves away and back.
struct PairKind {
    const char* name;
    std::function<GameObject*(GameObject*& listener)> build;  // returns the side to move
    std::string enter;
    std::string exit;
};

TEST_F(StillPairs, ATableOfPairKindsKeepsItsMessagesWhileStillAndEndsThemWhenMoved) {
    const std::vector<PairKind> kinds = {
        {"two frozen balls touching",
         [](GameObject*& listener) {
             listener = Floating("a", {0, 0, 0});
             GameObject* b = Floating("b", {0.999f, 0, 0});
             PlayerLoop::RunFrames(2);
             Freeze(listener);
             Freeze(b);
             return b;
         },
         "CollisionEnter:b", "CollisionExit:b"},
        {"frozen ball on the static floor",
         [](GameObject*& listener) {
             listener = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
             GameObject* ball = Ball("ball", {0, 0.499f, 0});
             PlayerLoop::RunFrames(2);
             Freeze(ball);
             return ball;
         },
         "CollisionEnter:ball", "CollisionExit:ball"},
        {"frozen ball in a static area",
         [](GameObject*& listener) {
             listener = Box("area", {0, 0, 0}, {4, 4, 4}, true);
             GameObject* ball = Ball("ball", {0, 0, 0});
             Freeze(ball);
             return ball;
         },
         "TriggerEnter:ball", "TriggerExit:ball"},
        {"resting kinematic tool over a frozen ball",
         [](GameObject*& listener) {
             listener = Ball("ball", {0, 0, 0});
             Freeze(listener);
             GameObject* tool = Box("tool", {0, 0, 0}, {3, 3, 3}, true);
             tool->AddComponent<Rigidbody>()->SetIsKinematic(true);
             return tool;
         },
         "TriggerEnter:tool", "TriggerExit:tool"},
        {"sleeping kinematic ball in a static area",
         [](GameObject*& listener) {
             listener = Box("area", {0, 0, 0}, {4, 4, 4}, true);
             return Ball("ball", {0, 0, 0}, 0.5f, true);
         },
         "TriggerEnter:ball", "TriggerExit:ball"},
        {"awake ball rolling on the floor",
         [](GameObject*& listener) {
             listener = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
             GameObject* ball = Ball("ball", {0, 0.49f, 0});
             ball->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionY);
             return ball;
         },
         "CollisionEnter:ball", "CollisionExit:ball"},
    };
    for (const PairKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Runtime::Reset();
        GameObject* listener = nullptr;
        GameObject* mover = kind.build(listener);
        // The pair has met before anyone listens.
        PlayerLoop::RunFrames(3);
        auto* log = listener->AddComponent<MessageLog>();
        const PhysicsWorld::Stats settled = PhysicsWorld::Instance().stats();
        EXPECT_EQ(settled.touchingPairs + settled.triggerOverlaps, 1);
        PlayerLoop::RunFrames(30);
        EXPECT_TRUE(log->lines.empty()) << log->lines.front();
        const PhysicsWorld::Stats still = PhysicsWorld::Instance().stats();
        EXPECT_EQ(still.touchingPairs, settled.touchingPairs);
        EXPECT_EQ(still.triggerOverlaps, settled.triggerOverlaps);
        EXPECT_EQ(still.broadphasePairs, settled.broadphasePairs);

        const Vector3 home = mover->transform()->position();
        mover->transform()->SetPosition(home + Vector3(0, 0, 20));
        PlayerLoop::RunFrames(2);
        EXPECT_EQ(log->lines, std::vector<std::string>{kind.exit});
        mover->transform()->SetPosition(home);
        PlayerLoop::RunFrames(2);
        EXPECT_EQ(log->lines, (std::vector<std::string>{kind.exit, kind.enter}));
        PlayerLoop::RunFrames(20);
        EXPECT_EQ(log->lines.size(), 2u);
    }
}

// A row of frozen balls on the floor in an area, every second one destroyed
// in one frame: the survivors hear nothing, the world keeps exactly their
// pairs, and those still end properly afterwards.
TEST_F(StillPairs, AMassDestroyLeavesNoStalePairAndNoMessage) {
    constexpr int kBalls = 30;
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {80, 1, 4});
    GameObject* area = Box("area", {0, 0.5f, 0}, {80, 1, 4}, true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < kBalls; ++i) {
        balls.push_back(Ball("ball" + std::to_string(i), {i * 0.999f - 15.0f, 0.499f, 0}));
        balls.back()->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    PlayerLoop::RunFrames(2);
    for (GameObject* ball : balls) Freeze(ball);
    PlayerLoop::RunFrames(5);
    // Each ball: the floor, the area, and its neighbours.
    ASSERT_EQ(PhysicsWorld::Instance().stats().triggerOverlaps, kBalls);
    ASSERT_EQ(PhysicsWorld::Instance().stats().touchingPairs, kBalls + kBalls - 1);
    std::vector<std::string> heard;
    for (GameObject* listener : {floor, area}) {
        listener->AddComponent<MessageLog>()->sink = &heard;
    }
    for (int i = 1; i < kBalls; i += 2) {
        balls[static_cast<std::size_t>(i)]->AddComponent<MessageLog>()->sink = &heard;
    }
    for (int i = 0; i < kBalls; i += 2) Object::Destroy(balls[static_cast<std::size_t>(i)]);
    PlayerLoop::RunFrames(3);
    EXPECT_TRUE(heard.empty()) << heard.front();
    const PhysicsWorld::Stats after = PhysicsWorld::Instance().stats();
    EXPECT_EQ(after.triggerOverlaps, kBalls / 2);
    EXPECT_EQ(after.touchingPairs, kBalls / 2);
    EXPECT_EQ(after.actors, 2 + kBalls / 2);

    GameObject* survivor = balls[1];
    survivor->transform()->SetPosition({0, 10, 0});
    PlayerLoop::RunFrames(2);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"CollisionExit:ball1", "CollisionExit:floor",
                                               "TriggerExit:area", "TriggerExit:ball1"}));
    heard.clear();
    for (int i = 1; i < kBalls; i += 2) Object::Destroy(balls[static_cast<std::size_t>(i)]);
    PlayerLoop::RunFrames(2);
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_EQ(PhysicsWorld::Instance().stats().triggerOverlaps, 0);
    EXPECT_EQ(PhysicsWorld::Instance().stats().touchingPairs, 0);
}

}  // namespace
