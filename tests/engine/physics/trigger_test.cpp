#include <algorithm>
#include <functional>
#include <utility>

#include "engine/physics/capsule_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

namespace {

enum class BodyKind { None, Kinematic, Dynamic };

// A box or ball that optionally carries a body; gravity is off so that only
// the test moves it.
GameObject* Thing(const std::string& name, BodyKind kind, bool trigger, bool ball) {
    GameObject* object = GameObject::Create(name);
    if (ball) {
        auto* collider = object->AddComponent<SphereCollider>();
        collider->SetIsTrigger(trigger);
    } else {
        auto* collider = object->AddComponent<BoxCollider>();
        collider->SetSize({2, 2, 2});
        collider->SetIsTrigger(trigger);
    }
    if (kind != BodyKind::None) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(kind == BodyKind::Kinematic);
        body->SetUseGravity(false);
    }
    object->AddComponent<MessageLog>();
    return object;
}

struct PairCase {
    const char* name;
    BodyKind areaBody;
    bool areaTrigger;
    BodyKind ballBody;
    bool ballTrigger;
    bool messages;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The ball passes through the area by teleports, one step inside.
TEST_P(TriggerPairs, EnterAndExitReachBothSidesWhenOneHasABody) {
    const PairCase& c = GetParam();
    GameObject* area = Thing("area", c.areaBody, c.areaTrigger, false);
    GameObject* ball = Thing("ball", c.ballBody, c.ballTrigger, true);
    ball->transform()->SetPosition({-6, 0, 0});
    Steps(1);
    ball->transform()->SetPosition({0, 0.2f, 0});
    Steps(2);
    ball->transform()->SetPosition({6, 0, 0});
    Steps(2);
    const std::vector<std::string> expectedArea =
        c.messages ? std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball"}
                   : std::vector<std::string>{};
    const std::vector<std::string> expectedBall =
        c.messages ? std::vector<std::string>{"TriggerEnter:area", "TriggerExit:area"}
                   : std::vector<std::string>{};
    EXPECT_EQ(area->GetComponent<MessageLog>()->lines, expectedArea);
    EXPECT_EQ(ball->GetComponent<MessageLog>()->lines, expectedBall);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, TriggerPairs,
    ::testing::Values(
        PairCase{"StaticAreaStaticBall", BodyKind::None, true, BodyKind::None, false, false},
        PairCase{"StaticAreaKinematicBall", BodyKind::None, true, BodyKind::Kinematic, false, true},
        PairCase{"StaticAreaDynamicBall", BodyKind::None, true, BodyKind::Dynamic, false, true},
        PairCase{"KinematicToolKinematicBall", BodyKind::Kinematic, true, BodyKind::Kinematic,
                 false, true},
        PairCase{"KinematicToolStaticBall", BodyKind::Kinematic, true, BodyKind::None, false, true},
        PairCase{"DynamicToolStaticBall", BodyKind::Dynamic, true, BodyKind::None, false, true},
        PairCase{"TwoStaticTriggers", BodyKind::None, true, BodyKind::None, true, false},
        PairCase{"TriggerBallInStaticArea", BodyKind::None, true, BodyKind::Kinematic, true, true},
        PairCase{"SolidAreaTriggerBall", BodyKind::None, false, BodyKind::Kinematic, true, true},
        PairCase{"NoTriggerAtAll", BodyKind::None, false, BodyKind::Kinematic, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ball of the game: a body with a solid root collider and a trigger child
// that the areas are meant to see.
struct GameBall {
    GameObject* root;
    GameObject* detection;
};

GameBall MakeGameBall(Vector3 position, BodyKind kind) {
    GameObject* root = GameObject::Create("ball");
    root->transform()->SetPosition(position);
    root->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(kind == BodyKind::Kinematic);
    body->SetUseGravity(false);
    root->AddComponent<MessageLog>();
    GameObject* detection = GameObject::Create("AreaDetectionCollider", root->transform());
    detection->transform()->SetLocalPosition(Vector3::zero());
    auto* trigger = detection->AddComponent<SphereCollider>();
    trigger->SetRadius(0.1f);
    trigger->SetIsTrigger(true);
    detection->AddComponent<MessageLog>();
    return {root, detection};
}

// Counts each ball once, by the body its colliders belong to, and keeps what
// it heard.
struct CountingArea : MonoBehaviour {
    std::vector<Collider*> entered;
    std::vector<Rigidbody*> counted;
    void OnTriggerEnter(Collider* other) override {
        entered.push_back(other);
        Rigidbody* body = other->attachedRigidbody();
        if (std::find(counted.begin(), counted.end(), body) == counted.end()) {
            counted.push_back(body);
        }
    }
};

using ChildColliders = PhysicsTest;

TEST_F(ChildColliders, BothCollidersOfABallEnterWithTheirOwnColliderAndCountOnce) {
    GameObject* area = Box("area", {0, 0, 0}, {2, 1, 2}, true);
    auto* counter = area->AddComponent<CountingArea>();
    GameBall ball = MakeGameBall({-4, 0, 0}, BodyKind::Kinematic);
    Steps(1);
    ball.root->transform()->SetPosition({0, 0, 0});
    Steps(1);
    ASSERT_EQ(counter->entered.size(), 2u);
    std::vector<std::string> names;
    for (Collider* collider : counter->entered) names.push_back(collider->gameObject()->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AreaDetectionCollider", "ball"}));
    ASSERT_EQ(counter->counted.size(), 1u);
    EXPECT_EQ(counter->counted.front(), ball.root->GetComponent<Rigidbody>());
    // The body's object hears the area once per collider of its own; the child
    // hears it once, for itself.
    EXPECT_EQ(ball.root->GetComponent<MessageLog>()->Count("TriggerEnter:area"), 2);
    EXPECT_EQ(ball.detection->GetComponent<MessageLog>()->lines,
              (std::vector<std::string>{"TriggerEnter:area"}));
}

TEST_F(ChildColliders, ChildTriggerMovesWithItsDynamicBody) {
    GameObject* area = Box("area", {0, -3, 0}, {4, 1, 4}, true);
    auto* counter = area->AddComponent<CountingArea>();
    GameBall ball = MakeGameBall({0, 0, 0}, BodyKind::Dynamic);
    ball.root->GetComponent<SphereCollider>()->SetIsTrigger(true);
    ball.root->GetComponent<Rigidbody>()->SetUseGravity(true);
    Steps(60);
    ASSERT_FALSE(counter->entered.empty());
    EXPECT_LT(ball.detection->transform()->position().y, -2.0f);
}

// An area with the game's ball lying in it; the area and the ball's object
// write what they hear into lists that outlive them.
class LeavingInside : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        area = Box("area", {0, 0, 0}, {2, 2, 2}, true);
        area->AddComponent<MessageLog>()->sink = &areaHeard;
        ball = MakeGameBall({0, 0, 0}, BodyKind::Kinematic);
        ball.root->GetComponent<MessageLog>()->sink = &ballHeard;
        Steps(2);
        Heard();
    }

    // What each side heard since the last call, sorted: the order of the
    // messages of one step is Bullet's pair order.
    std::pair<std::vector<std::string>, std::vector<std::string>> Heard() {
        auto take = [](std::vector<std::string>& lines) {
            std::vector<std::string> taken = std::exchange(lines, {});
            std::sort(taken.begin(), taken.end());
            return taken;
        };
        return {take(areaHeard), take(ballHeard)};
    }

    GameObject* area = nullptr;
    GameBall ball{};
    std::vector<std::string> areaHeard;
    std::vector<std::string> ballHeard;
};

using Lines = std::vector<std::string>;
const Lines kAreaHearsBoth = {"TriggerEnter:AreaDetectionCollider", "TriggerEnter:ball"};
// The ball's object hears its own collider's pair and its child's.
const Lines kBallHearsBoth = {"TriggerEnter:area", "TriggerEnter:area"};
const Lines kAreaSeesBothLeave = {"TriggerExit:AreaDetectionCollider", "TriggerExit:ball"};
const Lines kBallSeesBothLeave = {"TriggerExit:area", "TriggerExit:area"};

struct LeaveCase {
    const char* name;
    std::function<void(GameObject* area, const GameBall& ball)> leave;
    std::function<void(GameObject* area, const GameBall& ball)> comeBack;
    Lines areaOnReturn;
    Lines ballOnReturn;
};

class LeaveAndComeBack : public LeavingInside, public ::testing::WithParamInterface<LeaveCase> {};

// Going away inside the area sends no exit to either side; coming back while
// still inside sends a new enter; the ball then really leaving sends exactly
// the exits of the pairs that are in, so the pairs were kept right throughout.
TEST_P(LeaveAndComeBack, NoExitWhileInsideThenANewEnterThenTheRealExits) {
    const LeaveCase& c = GetParam();
    c.leave(area, ball);
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(Lines{}, Lines{}));
    c.comeBack(area, ball);
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(c.areaOnReturn, c.ballOnReturn));
    ball.root->transform()->SetPosition({6, 0, 0});
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(kAreaSeesBothLeave, kBallSeesBothLeave));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveAndComeBack,
    ::testing::Values(
        LeaveCase{"DeactivateBall",
                  [](GameObject*, const GameBall& b) { b.root->SetActive(false); },
                  [](GameObject*, const GameBall& b) { b.root->SetActive(true); }, kAreaHearsBoth,
                  kBallHearsBoth},
        LeaveCase{"DisableBallCollider",
                  [](GameObject*, const GameBall& b) {
                      b.root->GetComponent<SphereCollider>()->SetEnabled(false);
                  },
                  [](GameObject*, const GameBall& b) {
                      b.root->GetComponent<SphereCollider>()->SetEnabled(true);
                  },
                  {"TriggerEnter:ball"},
                  {"TriggerEnter:area"}},
        LeaveCase{"DeactivateChild",
                  [](GameObject*, const GameBall& b) { b.detection->SetActive(false); },
                  [](GameObject*, const GameBall& b) { b.detection->SetActive(true); },
                  {"TriggerEnter:AreaDetectionCollider"},
                  {"TriggerEnter:area"}},
        LeaveCase{"DisableArea",
                  [](GameObject* a, const GameBall&) {
                      a->GetComponent<BoxCollider>()->SetEnabled(false);
                  },
                  [](GameObject* a, const GameBall&) {
                      a->GetComponent<BoxCollider>()->SetEnabled(true);
                  },
                  kAreaHearsBoth, kBallHearsBoth},
        LeaveCase{"DeactivateArea", [](GameObject* a, const GameBall&) { a->SetActive(false); },
                  [](GameObject* a, const GameBall&) { a->SetActive(true); }, kAreaHearsBoth,
                  kBallHearsBoth},
        // Without its body the ball is static like the area: no pair at all
        // until a body comes again.
        LeaveCase{"DestroyBallBody",
                  [](GameObject*, const GameBall& b) {
                      Object::Destroy(b.root->GetComponent<Rigidbody>());
                  },
                  [](GameObject*, const GameBall& b) {
                      auto* body = b.root->AddComponent<Rigidbody>();
                      body->SetIsKinematic(true);
                      body->SetUseGravity(false);
                  },
                  kAreaHearsBoth, kBallHearsBoth}),
    [](const auto& info) { return std::string(info.param.name); });

struct DestroyInsideCase {
    const char* name;
    std::function<void(GameObject* area, const GameBall& ball)> destroy;
    // Heard when what is left of the ball then leaves the area.
    Lines areaOnLeaving;
};

class DestroyInside : public LeavingInside,
                      public ::testing::WithParamInterface<DestroyInsideCase> {};

TEST_P(DestroyInside, DestroyingInsideSendsNoExitAndTheRestStillLeavesProperly) {
    const DestroyInsideCase& c = GetParam();
    const Ref<GameObject> rest(ball.root);
    c.destroy(area, ball);
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(Lines{}, Lines{}));
    // A new ball coming in and going out is heard as usual.
    GameBall next = MakeGameBall({0, 0, 0}, BodyKind::Kinematic);
    Steps(2);
    next.root->transform()->SetPosition({-6, 0, 0});
    if (rest) rest->transform()->SetPosition({6, 0, 0});
    Steps(2);
    Lines expected = {"TriggerEnter:AreaDetectionCollider", "TriggerEnter:ball",
                      "TriggerExit:AreaDetectionCollider", "TriggerExit:ball"};
    expected.insert(expected.end(), c.areaOnLeaving.begin(), c.areaOnLeaving.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Heard().first, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Victims, DestroyInside,
    ::testing::Values(
        DestroyInsideCase{
            "Ball", [](GameObject*, const GameBall& b) { Object::Destroy(b.root); }, {}},
        DestroyInsideCase{"BallCollider",
                          [](GameObject*, const GameBall& b) {
                              Object::Destroy(b.root->GetComponent<SphereCollider>());
                          },
                          {"TriggerExit:AreaDetectionCollider"}},
        DestroyInsideCase{
            "ChildAtOnce",
            [](GameObject*, const GameBall& b) { Object::DestroyImmediate(b.detection); },
            {"TriggerExit:ball"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeavingInside, DestroyingTheAreaSendsTheBallNoExit) {
    Object::Destroy(area);
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(Lines{}, Lines{}));
    ball.root->transform()->SetPosition({6, 0, 0});
    Steps(2);
    EXPECT_EQ(Heard(), std::make_pair(Lines{}, Lines{}));
}

// Runs an action on the first trigger enter it hears.
struct OnEnter : MonoBehaviour {
    std::function<void(OnEnter&, Collider*)> action;
    void OnTriggerEnter(Collider* other) override {
        if (action) std::exchange(action, nullptr)(*this, other);
    }
};

struct DestroyCase {
    const char* name;
    bool destroyOther;
    bool immediate;
    // Whether the area's second script still hears the ball's entry.
    bool laterScriptHears;
};

class DestroyInCallback : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallback, AHandlerMayDestroyEitherSide) {
    const DestroyCase& c = GetParam();
    GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
    auto* first = area->AddComponent<OnEnter>();
    std::vector<std::string> heard;
    area->AddComponent<MessageLog>()->sink = &heard;
    first->action = [&c](OnEnter& self, Collider* other) {
        GameObject* victim = c.destroyOther ? other->gameObject() : self.gameObject();
        if (c.immediate) {
            Object::DestroyImmediate(victim);
        } else {
            Object::Destroy(victim);
        }
    };
    for (int i = 0; i < 3; ++i) Ball("ball" + std::to_string(i), {-1.0f + i, 0, 0}, 0.2f, true);
    Steps(3);
    EXPECT_EQ(
        std::count_if(heard.begin(), heard.end(),
                      [](const std::string& line) { return line.starts_with("TriggerEnter"); }),
        c.laterScriptHears ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Victims, DestroyInCallback,
                         ::testing::Values(DestroyCase{"OtherAtEndOfFrame", true, false, true},
                                           DestroyCase{"OtherAtOnce", true, true, false},
                                           DestroyCase{"SelfAtEndOfFrame", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyInCallback, DestroyingTheAreaAtOnceStopsItsLaterMessages) {
    GameObject* area = Box("area", {0, 0, 0}, {4, 2, 4}, true);
    auto* first = area->AddComponent<OnEnter>();
    first->action = [](OnEnter& self, Collider*) { Object::DestroyImmediate(self.gameObject()); };
    std::vector<MessageLog*> logs;
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = Ball("ball" + std::to_string(i), {-1.0f + i, 0, 0}, 0.2f, true);
        logs.push_back(ball->AddComponent<MessageLog>());
    }
    Steps(3);
    int heard = 0;
    for (MessageLog* log : logs) heard += log->Count("TriggerEnter:area");
    // The first ball's delivery reached the area first; the area was then gone.
    EXPECT_EQ(heard, 0);
}

struct SwitchOffCase {
    const char* name;
    std::function<void(Collider&, bool)> switchBall;
};

class SwitchOffInCallback : public PhysicsTest,
                            public ::testing::WithParamInterface<SwitchOffCase> {};

// A ball inside two areas at once, switched off by whichever area hears it
// first (as a full area hands a ball back to its pool): the other area hears
// nothing of it that step. Switched on again inside, both hear it enter.
TEST_P(SwitchOffInCallback, TheStepsLaterMessagesLeaveTheBallOut) {
    const SwitchOffCase& c = GetParam();
    bool switchedOff = false;
    std::vector<MessageLog*> logs;
    for (const float x : {-0.5f, 0.5f}) {
        GameObject* area = Box("area", {x, 0, 0}, {2, 2, 2}, true);
        logs.push_back(area->AddComponent<MessageLog>());
        area->AddComponent<OnEnter>()->action = [&](OnEnter&, Collider* other) {
            if (!std::exchange(switchedOff, true)) c.switchBall(*other, false);
        };
    }
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.2f, true);
    Steps(2);
    ASSERT_TRUE(switchedOff);
    EXPECT_EQ(logs[0]->Count("TriggerEnter:ball") + logs[1]->Count("TriggerEnter:ball"), 1);

    for (MessageLog* log : logs) log->lines.clear();
    c.switchBall(*ball->GetComponent<Collider>(), true);
    Steps(2);
    for (MessageLog* log : logs) {
        EXPECT_EQ(log->lines, std::vector<std::string>{"TriggerEnter:ball"});
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SwitchOffInCallback,
                         ::testing::Values(SwitchOffCase{"Deactivated",
                                                         [](Collider& ball, bool on) {
                                                             ball.gameObject()->SetActive(on);
                                                         }},
                                           SwitchOffCase{"ColliderDisabled",
                                                         [](Collider& ball, bool on) {
                                                             ball.SetEnabled(on);
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

using TriggerShapes = PhysicsTest;

TEST_F(TriggerShapes, CapsuleAgainstBoxUsesTheGeneralTest) {
    GameObject* tool = GameObject::Create("tool");
    auto* capsule = tool->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2.0f);
    capsule->SetDirection(0);
    tool->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* log = tool->AddComponent<MessageLog>();
    // A box standing just beyond the capsule's round end, then just inside it.
    GameObject* box = Box("box", {1.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
    Steps(1);
    EXPECT_TRUE(log->lines.empty());
    box->transform()->SetPosition({1.05f, 0, 0});
    Steps(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter:box"}));
}

}  // namespace
