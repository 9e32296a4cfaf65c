// Colliders and bodies leaving the world in numbers, the way a level hides
// its coins at its start: whatever is left must be exactly the world that
// remains, with the freed places handed to newcomers in between.

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

constexpr int kCoins = 600;
constexpr int kLateCoins = 300;
constexpr int kBalls = 60;
constexpr float kLateRow = 5.0f;
constexpr float kBallRow = 10.0f;
constexpr float kBallHeight = 3.0f;

// Spread out along x, one metre apart, so that a ray straight down finds
// one thing or nothing.
Vector3 Spot(int index, float row) { return {static_cast<float>(index), 0.0f, row}; }

std::string HitBelow(Vector3 spot) {
    RaycastHit hit;
    if (!Physics::Raycast(spot + Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 20.0f)) return "";
    return hit.collider->gameObject()->name;
}

struct RemovalCase {
    const char* name;
    // The first ones stood in the world for a step before they go.
    bool placedFirst;
};

class ManyRemovals : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {
protected:
    GameObject* Coin(const std::string& name, Vector3 at) {
        GameObject* coin = Box(name, at, {0.5f, 0.2f, 0.5f}, true);
        coin->AddComponent<MessageLog>();
        return coin;
    }
};

TEST_P(ManyRemovals, LeaveExactlyTheRestInTheWorld) {
    std::vector<GameObject*> coins;
    std::vector<bool> coinStays(kCoins);
    for (int i = 0; i < kCoins; ++i) coins.push_back(Coin("coin" + std::to_string(i), Spot(i, 0)));
    std::vector<GameObject*> balls;
    std::vector<bool> ballStays(kBalls);
    for (int i = 0; i < kBalls; ++i) {
        balls.push_back(
            Ball("ball" + std::to_string(i), Spot(i, kBallRow) + Vector3(0, 3, 0), 0.2f));
    }
    if (GetParam().placedFirst) Steps(1);

    // Two coins in three go from the middle of the queue; every sixth comes
    // back at once; every other ball goes too.
    for (int i = 0; i < kCoins; ++i) {
        coinStays[static_cast<std::size_t>(i)] = i % 3 == 0 || i % 6 == 1;
        if (i % 3 != 0) coins[static_cast<std::size_t>(i)]->SetActive(false);
    }
    for (int i = 0; i < kCoins; i += 6) coins[static_cast<std::size_t>(i + 1)]->SetActive(true);
    for (int i = 0; i < kBalls; ++i) {
        ballStays[static_cast<std::size_t>(i)] = i % 2 == 0;
        if (i % 2 == 1) Object::DestroyImmediate(balls[static_cast<std::size_t>(i)]);
    }
    // Newcomers take the freed places; every other one goes before its step.
    std::vector<bool> lateStays(kLateCoins);
    for (int j = 0; j < kLateCoins; ++j) {
        GameObject* late = Coin("late" + std::to_string(j), Spot(j, kLateRow));
        lateStays[static_cast<std::size_t>(j)] = j % 2 == 0;
        if (j % 2 == 1) Object::DestroyImmediate(late);
    }
    Steps(1);

    int expected = 0;
    for (int i = 0; i < kCoins; ++i) {
        const bool stays = coinStays[static_cast<std::size_t>(i)];
        expected += stays ? 1 : 0;
        EXPECT_EQ(HitBelow(Spot(i, 0)), stays ? "coin" + std::to_string(i) : "") << i;
    }
    for (int j = 0; j < kLateCoins; ++j) {
        const bool stays = lateStays[static_cast<std::size_t>(j)];
        expected += stays ? 1 : 0;
        EXPECT_EQ(HitBelow(Spot(j, kLateRow)), stays ? "late" + std::to_string(j) : "") << j;
    }
    for (int i = 0; i < kBalls; ++i) expected += ballStays[static_cast<std::size_t>(i)] ? 1 : 0;
    EXPECT_EQ(PhysicsWorld::Instance().stats().colliders, expected);
    EXPECT_EQ(PhysicsWorld::Instance().stats().actors, expected);

    // The balls left fall, each as one body of its own, and pass through
    // the coins they meet: a coin that stayed hears them.
    for (int i = 0; i < kBalls; i += 2) {
        const float x = static_cast<float>(i);
        balls[static_cast<std::size_t>(i)]->transform()->SetPosition({x, kBallHeight, 0});
    }
    Steps(60);
    for (int i = 0; i < kBalls; i += 2) {
        SCOPED_TRACE(i);
        EXPECT_LT(balls[static_cast<std::size_t>(i)]->transform()->position().y, -1.0f);
        const MessageLog* log = coins[static_cast<std::size_t>(i)]->GetComponent<MessageLog>();
        const bool stays = coinStays[static_cast<std::size_t>(i)];
        EXPECT_EQ(log->Count("TriggerEnter:ball" + std::to_string(i)), stays ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ManyRemovals,
                         ::testing::Values(RemovalCase{"BeforeTheirFirstStep", false},
                                           RemovalCase{"AfterAStepInTheWorld", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
