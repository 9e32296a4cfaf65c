#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "services/tween/tweens.h"
#include "tests/services/tween/tween_test_support.h"

using namespace engine;

namespace {

class RotationTween : public TweenTest {};

// q and -q are the same rotation; compare by the angle between them.
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle < 0.05f) return ::testing::AssertionSuccess();
    const Vector3 euler = actual.eulerAngles();
    return ::testing::AssertionFailure() << "off by " << angle << " degrees, at (" << euler.x
                                         << ", " << euler.y << ", " << euler.z << ")";
}

struct RotationCase {
    const char* name;
    Vector3 startEuler;
    Vector3 target;
    RotateMode mode;
    bool relative;
    Vector3 halfway;
};

TEST_F(RotationTween, ReachesEulerTargetsTheShortWayOrBeyondAFullTurn) {
    const std::vector<RotationCase> cases = {
        {"short way round", {0, 0, 0}, {0, 270, 0}, RotateMode::Shortest, false, {0, -45, 0}},
        {"beyond 360 the long way",
         {0, 0, 0},
         {0, 270, 0},
         RotateMode::Beyond360,
         false,
         {0, 135, 0}},
        {"two full turns", {0, 0, 0}, {0, 720, 0}, RotateMode::Beyond360, false, {0, 360, 0}},
        {"relative turn", {0, 90, 0}, {0, 180, 0}, RotateMode::Beyond360, true, {0, 180, 0}},
        {"across zero", {0, 350, 0}, {0, 10, 0}, RotateMode::Shortest, false, {0, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        Runtime::Reset();
        GameObject* wheel = GameObject::Create("wheel");
        wheel->transform()->SetEulerAngles(c.startEuler);
        Tweens::Rotate(wheel->transform(), c.target, 1.0f, c.mode)
            .SetEase(Ease::Linear)
            .SetRelative(c.relative);
        Frames(30);
        EXPECT_TRUE(SameRotation(wheel->transform()->rotation(), Quaternion::Euler(c.halfway)))
            << c.name;
        Frames(30);
        const Vector3 end = c.relative ? c.startEuler + c.target : c.target;
        EXPECT_TRUE(SameRotation(wheel->transform()->rotation(), Quaternion::Euler(end))) << c.name;
    }
}

TEST_F(RotationTween, LocalRotationLeavesTheParentAlone) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    parent->transform()->SetEulerAngles({0, 90, 0});
    Tweens::LocalRotate(child->transform(), {0, 0, 90}, 0.5f);
    Frames(30);
    EXPECT_TRUE(SameRotation(child->transform()->localRotation(), Quaternion::Euler(0, 0, 90)));
    EXPECT_TRUE(SameRotation(child->transform()->rotation(),
                             Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90)));
}

TEST_F(RotationTween, IncrementalLoopsKeepTurning) {
    GameObject* fan = GameObject::Create("fan");
    Tweens::Rotate(fan->transform(), {0, 90, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(75);  // two and a half loops: 225 degrees
    EXPECT_TRUE(SameRotation(fan->transform()->rotation(), Quaternion::Euler(0, 225, 0)));
}

}  // namespace
