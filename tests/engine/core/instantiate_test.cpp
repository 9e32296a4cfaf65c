#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/math/mathf.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class Instantiating : public JournalFixture {};

class Ship;

// A configured action, as a button binding keeps it: a target and a method.
struct PersistentCall {
    Ref<Ship> target;
    void (Ship::*method)() = nullptr;
    void Invoke() const;
};

class Turret : public MonoBehaviour {
public:
    Ref<Ship> owner;
};

class Ship : public MonoBehaviour {
public:
    int hits = 0;
    int armour = 3;
    Ref<Transform> turret;              // inside the template
    Ref<GameObject> enemy;              // outside it
    std::vector<Ref<Transform>> parts;  // both
    PersistentCall onHitSelf;           // bound inside
    PersistentCall onHitEnemy;          // bound outside
    std::function<bool()> guard;        // a ref captured by a stored callable
    void Hit() { ++hits; }
};

void PersistentCall::Invoke() const {
    if (target) (target.get()->*method)();
}

TEST_F(Instantiating, RefsIntoTheCopyAreRemappedAndRefsOutsideKept) {
    GameObject* enemy = GameObject::Create("enemy");
    auto* enemyShip = enemy->AddComponent<Ship>();
    GameObject* original = GameObject::Create("ship");
    GameObject* turretObject = GameObject::Create("turret", original->transform());
    auto* ship = original->AddComponent<Ship>();
    auto* turret = turretObject->AddComponent<Turret>();
    turret->owner = ship;
    ship->armour = 9;
    ship->turret = turretObject->transform();
    ship->enemy = enemy;
    ship->parts = {turretObject->transform(), enemy->transform(), original->transform()};
    ship->onHitSelf = {ship, &Ship::Hit};
    ship->onHitEnemy = {enemyShip, &Ship::Hit};
    ship->guard = [turretRef = Ref<Transform>(turretObject->transform())] {
        return static_cast<bool>(turretRef);
    };

    GameObject* copy = Object::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* copyShip = copy->GetComponent<Ship>();
    Transform* copyTurret = copy->transform()->Find("turret");
    ASSERT_NE(copyShip, nullptr);
    ASSERT_NE(copyTurret, nullptr);
    EXPECT_NE(copyShip, ship);
    EXPECT_EQ(copyShip->armour, 9);
    EXPECT_EQ(copyShip->turret.get(), copyTurret);
    EXPECT_EQ(copyShip->enemy.get(), enemy);
    EXPECT_EQ(copyShip->parts,
              (std::vector<Ref<Transform>>{copyTurret, enemy->transform(), copy->transform()}));
    EXPECT_EQ(copyTurret->GetComponent<Turret>()->owner.get(), copyShip);
    copyShip->onHitSelf.Invoke();
    copyShip->onHitEnemy.Invoke();
    EXPECT_EQ(copyShip->hits, 1);
    EXPECT_EQ(ship->hits, 0);
    EXPECT_EQ(enemyShip->hits, 1);
    // The original is left as it was.
    EXPECT_EQ(ship->turret.get(), turretObject->transform());
    EXPECT_EQ(turret->owner.get(), ship);
    // The callable's captured ref points at the copy: destroying the
    // original's turret does not affect it.
    Object::DestroyImmediate(turretObject);
    EXPECT_TRUE(copyShip->guard());
    EXPECT_FALSE(ship->guard());
}

// Notes what it could see of its object in Awake.
class Seeker : public MonoBehaviour {
public:
    bool sawSibling = false;
    bool sawChild = false;
    void Awake() override;
};

class Sibling : public MonoBehaviour {};

void Seeker::Awake() {
    sawSibling = GetComponent<Sibling>() != nullptr;
    sawChild = GetComponentInChildren<Sibling>(true) != nullptr && transform()->childCount() > 0;
}

TEST_F(Instantiating, AwakeOfTheCopyRunsOnceEveryComponentExists) {
    GameObject* original = GameObject::Create("original");
    auto* seeker = original->AddComponent<Seeker>();
    original->AddComponent<Sibling>();
    GameObject::Create("child", original->transform())->AddComponent<Sibling>();
    // The original woke when the seeker was added, before its sibling.
    EXPECT_FALSE(seeker->sawSibling);

    auto* copy = Object::Instantiate(seeker);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, seeker);
    EXPECT_TRUE(copy->sawSibling);
    EXPECT_TRUE(copy->sawChild);
}

class Plain : public MonoBehaviour {
public:
    int value = 0;
};

// Not copyable, so it is left out of copies.
class Unique : public MonoBehaviour {
public:
    Unique() = default;
    Unique(const Unique&) = delete;
};

TEST_F(Instantiating, ComponentOverloadReturnsTheMatchingComponent) {
    GameObject* original = GameObject::Create("original");
    original->AddComponent<Plain>()->value = 1;
    auto* second = original->AddComponent<Plain>();
    second->value = 2;
    auto* copy = Object::Instantiate(second);
    EXPECT_EQ(log().Count(LogType::Error), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 2);
    EXPECT_NE(copy->gameObject(), original);
    EXPECT_EQ(copy->gameObject()->GetComponents<Plain>().size(), 2u);
    EXPECT_EQ(Object::Instantiate(static_cast<Plain*>(nullptr)), nullptr);
    EXPECT_EQ(Object::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), 2);
}

// Copying a template with a part that cannot be copied stops a checked
// build; a release build leaves the part out with one log line.
TEST_F(Instantiating, AComponentThatCannotBeCopiedIsAProgrammingError) {
    GameObject* original = GameObject::Create("original");
    original->AddComponent<Unique>();
    auto* plain = original->AddComponent<Plain>();
    plain->value = 2;
#ifndef MARBLECAST_CHECKS
    auto* copy = Object::Instantiate(plain);
    EXPECT_EQ(log().Count(LogType::Error), 1);
    EXPECT_TRUE(log().Contains("cannot be copied"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 2);
    EXPECT_EQ(copy->gameObject()->GetComponent<Unique>(), nullptr);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Object::Instantiate(plain), "cannot be copied");
#endif
}

TEST_F(Instantiating, InactivePartsOfTheTemplateStayAsleepInTheCopy) {
    GameObject* original = GameObject::Create("template");
    GameObject* hidden = GameObject::Create("hidden", original->transform());
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>();
    original->AddComponent<Recorder>()->SetEnabled(false);
    original->SetActive(false);
    original->tag = "Ball";
    original->SetLayer(8);
    Journal().clear();

    GameObject* copy = Object::Instantiate(original);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->tag, "Ball");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_FALSE(copy->GetComponent<Recorder>()->enabled());
    copy->SetActive(true);
    // The disabled recorder wakes but is not enabled; the hidden one sleeps.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"0 template Awake"}));
    Transform* copyHidden = copy->transform()->Find("hidden");
    ASSERT_NE(copyHidden, nullptr);
    EXPECT_FALSE(copyHidden->gameObject()->activeSelf());
    EXPECT_FALSE(copyHidden->GetComponent<Recorder>()->awakened());
    EXPECT_FALSE(original->activeSelf());
}

// A copy made in Update wakes at once and starts next frame, before its
// first FixedUpdate.
TEST_F(Instantiating, CopiesWakeAtOnceAndStartNextFrame) {
    Recorder* original = MakeRecorder("orig");
    PlayerLoop::RunFrame();
    Journal().clear();
    MakeRecorder("spawner", nullptr, [&](Recorder&, std::string_view callback) {
        // The copy wakes under the original's name, then is renamed.
        if (callback == "Update" && Time::frameCount() == 2) {
            Object::Instantiate(original->gameObject())->name = "copy";
        }
    });
    PlayerLoop::RunFrames(2);
    const std::vector<std::string> expected = {
        "1 spawner Awake",    "1 spawner OnEnable",    "2 spawner Start",
        "2 orig FixedUpdate", "2 spawner FixedUpdate", "2 orig Update",
        "2 spawner Update",   "2 orig Awake",          "2 orig OnEnable",
        "2 orig LateUpdate",  "2 spawner LateUpdate",  "3 copy Start",
        "3 orig FixedUpdate", "3 spawner FixedUpdate", "3 copy FixedUpdate",
        "3 orig Update",      "3 spawner Update",      "3 copy Update",
        "3 orig LateUpdate",  "3 spawner LateUpdate",  "3 copy LateUpdate"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Instantiating, PlacementWithAndWithoutParentPositionAndRotation) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* original = GameObject::Create("original", holder->transform());
    original->transform()->SetLocalPosition({0, 0, 2});
    const Vector3 originalWorld = original->transform()->position();

    GameObject* loose = Object::Instantiate(original);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    ExpectNear(loose->transform()->position(), originalWorld);
    ExpectNear(loose->transform()->eulerAngles(), {0, 90, 0});

    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 5, 0});
    GameObject* underOther = Object::Instantiate(original, other->transform());
    EXPECT_EQ(underOther->transform()->parent(), other->transform());
    ExpectNear(underOther->transform()->localPosition(), {0, 0, 2});
    ExpectNear(underOther->transform()->position(), {0, 5, 2});

    const Quaternion turn = Quaternion::Euler(0, 0, 45);
    GameObject* placed = Object::Instantiate(original, {1, 2, 3}, turn);
    ExpectNear(placed->transform()->position(), {1, 2, 3});
    ExpectNear(placed->transform()->eulerAngles(), {0, 0, 45});

    GameObject* placedUnder = Object::Instantiate(original, {1, 2, 3}, turn, holder->transform());
    EXPECT_EQ(placedUnder->transform()->parent(), holder->transform());
    ExpectNear(placedUnder->transform()->position(), {1, 2, 3});
    ExpectNear(placedUnder->transform()->rotation() * Vector3::up(), turn * Vector3::up());
}

TEST_F(Instantiating, CopyingAnObjectBelowItselfCopiesItOnce) {
    GameObject* original = GameObject::Create("nest");
    GameObject::Create("egg", original->transform());
    GameObject* copy = Object::Instantiate(original, original->transform());
    EXPECT_EQ(copy->transform()->parent(), original->transform());
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(original->transform()->childCount(), 2);
}

}  // namespace
