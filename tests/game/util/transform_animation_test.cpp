/*
 * Checks the poses that timed animations and self-running components give a transform, mostly by
 * letting a set time pass and reading the item afterwards. The fixture builds a helper with two
 * easing curves and an item under a parent, so that local and world results can differ. One table
 * covers most components, rebuilding the scene for every case; the tests after it cover replacing
 * a running move, a paused game, a copied helper, an unknown curve, laying out and copying
 * children, and clamping to the camera's view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/util/animate_transform_functions.h"
#include "game/util/camera_bound_constraints.h"
#include "game/util/disable_after_time.h"
#include "game/util/editor_helper.h"
#include "game/util/look_at.h"
#include "game/util/popup_animation.h"
#include "game/util/rotate_by_axis.h"
#include "game/util/rotator.h"
#include "game/util/scale_anim.h"
#include "game/util/set_child_pos.h"
#include "game/util/world_rotation_lock.h"
#include "game/util/world_transform_lock.h"
#include "tests/game/util/util_test_support.h"

using namespace engine;
using namespace game;

namespace util_test {
namespace {

using Types = AnimateTransformFunctions::TransformTypes;
using Axis = AnimateTransformFunctions::AnimAxis;
class TransformAnimationTest;
using Fixture = TransformAnimationTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same turn, however its Euler angles are written.
void ExpectSameTurn(const Quaternion& actual, const Vector3& eulers) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and q
    // and -q are the same turn, so the absolute value is compared with 1. The tolerance of 1e-4
    // allows a half angle of about 0.8 degrees, so turns up to about 1.6 degrees apart pass.
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, Quaternion::Euler(eulers))), 1.0f, 1e-4f)
        << "angles " << actual.eulerAngles().x << ", " << actual.eulerAngles().y << ", "
        << actual.eulerAngles().z;
}

// The members are public because the lambdas reach them through a Fixture reference; protected
// access from the generated test class, which derives from this one, would not allow that.
class TransformAnimationTest : public UtilTest {
public:
    void SetUp() override {
        UtilTest::SetUp();
        helper_ = GameObject::Create("Animations")->AddComponent<AnimateTransformFunctions>();
        // A back ease overshoots 1 on its way.
        helper_->animEasingCurves = {{"Linear", AnimationCurve(Ease::Linear)},
                                     {"Overshoot", AnimationCurve(Ease::OutBack)}};
        parent_ = GameObject::Create("Parent")->transform();
        item_ = GameObject::Create("Item", parent_)->transform();
    }

    AnimateTransformFunctions* helper_ = nullptr;
    Transform* parent_ = nullptr;
    Transform* item_ = nullptr;
    // A filled image, for the cases that fill one.
    Image* ring_ = nullptr;
};

// Every animation and self-running component reaches its pose at its time:
// each case sets its part up, then its pose is checked at two moments.
TEST_F(TransformAnimationTest, EachComponentReachesItsPoseAtItsTime) {
    struct Case {
        const char* name;
        std::function<void(TransformAnimationTest&)> setUp;
        float firstAt;
        std::function<void(TransformAnimationTest&)> first;
        float secondAt;
        std::function<void(TransformAnimationTest&)> second;
    };
    const Case cases[] = {
        {"a local move",
         [](Fixture& t) {
             // Linear over 0.5 s: at 0.25 s x is half of 4, and 0.55 s is just past the end.
             t.helper_->AnimateTransform(t.item_, Vector3::zero(), Vector3(4.0f, 0.0f, 0.0f), 0.5f,
                                         Types::Position, Axis::Local, "Linear");
         },
         0.25f, [](Fixture& t) { EXPECT_NEAR(t.item_->localPosition().x, 2.0f, 0.1f); }, 0.55f,
         [](Fixture& t) { ExpectNear(t.item_->localPosition(), Vector3(4.0f, 0.0f, 0.0f)); }},
        {"a move by an amount",
         [](Fixture& t) {
             // Translate adds to where the item stands: from (1, 0, 0) by (0, 2, 0) it ends at (1,
             // 2, 0), with y at 1 halfway.
             t.item_->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
             t.helper_->Translate(t.item_, Vector3(0.0f, 2.0f, 0.0f), 0.5f, "Linear");
         },
         0.25f, [](Fixture& t) { EXPECT_NEAR(t.item_->localPosition().y, 1.0f, 0.1f); }, 0.55f,
         [](Fixture& t) { ExpectNear(t.item_->localPosition(), Vector3(1.0f, 2.0f, 0.0f)); }},
        {"a world move under a moved, scaled parent",
         [](Fixture& t) {
             t.parent_->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
             t.parent_->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
             t.helper_->AnimateTransform(t.item_, Vector3(10.0f, 0.0f, 0.0f),
                                         Vector3(14.0f, 0.0f, 0.0f), 0.5f, Types::Position,
                                         Axis::World, "Linear");
         },
         0.25f, [](Fixture& t) { EXPECT_NEAR(t.item_->position().x, 12.0f, 0.2f); }, 0.55f,
         [](Fixture& t) {
             ExpectNear(t.item_->position(), Vector3(14.0f, 0.0f, 0.0f));
             // World x 14 under a parent at 10 with scale 2 is (14 - 10) / 2 = 2 in local units.
             ExpectNear(t.item_->localPosition(), Vector3(2.0f, 0.0f, 0.0f));
         }},
        {"a turn",
         [](Fixture& t) {
             t.helper_->AnimateTransform(t.item_, Vector3::zero(), Vector3(0.0f, 90.0f, 0.0f), 0.5f,
                                         Types::Rotation, Axis::Local, "Linear");
         },
         0.0f, [](Fixture&) {}, 0.55f,
         [](Fixture& t) { ExpectSameTurn(t.item_->localRotation(), Vector3(0, 90, 0)); }},
        {"an overshooting scale stops at its size",
         [](Fixture& t) {
             // At 0.35 s, 70 % of the time, the usual back ease gives about 1.08, so the first
             // check passes only if the scale is held at its target.
             t.helper_->AnimateTransform(t.item_, Vector3::zero(), Vector3::one(), 0.5f,
                                         Types::Scale, Axis::Local, "Overshoot");
         },
         0.35f, [](Fixture& t) { EXPECT_LE(t.item_->localScale().x, 1.0f); }, 0.55f,
         [](Fixture& t) { ExpectNear(t.item_->localScale(), Vector3::one()); }},
        {"a fill",
         [](Fixture& t) {
             t.ring_ = GameObject::Create<RectTransform>("Ring")->AddComponent<Image>();
             t.ring_->fillAmount = 0.0f;
             t.helper_->AnimateFill(t.ring_, 0.0f, 1.0f, 0.5f, "Linear");
         },
         0.25f, [](Fixture& t) { EXPECT_NEAR(t.ring_->fillAmount, 0.5f, 0.05f); }, 0.55f,
         [](Fixture& t) { EXPECT_FLOAT_EQ(t.ring_->fillAmount, 1.0f); }},
        {"a pulse without loop ends on its last scale",
         [](Fixture& t) {
             // Each step is a scale and the time taken to reach it: 2 at 0.5 s, then 1 at 1.0 s.
             auto* pulse = t.item_->gameObject()->AddComponent<ScaleAnim>();
             pulse->_Loop = false;
             pulse->scaleList = {{Vector3(2.0f, 2.0f, 2.0f), 0.5f}, {Vector3::one(), 0.5f}};
         },
         0.52f, [](Fixture& t) { EXPECT_NEAR(t.item_->localScale().x, 2.0f, 0.02f); }, 2.0f,
         [](Fixture& t) { ExpectNear(t.item_->localScale(), Vector3::one()); }},
        {"a looping pulse goes round again",
         [](Fixture& t) {
             auto* pulse = t.item_->gameObject()->AddComponent<ScaleAnim>();
             pulse->scaleList = {{Vector3(2.0f, 2.0f, 2.0f), 0.5f}, {Vector3::one(), 0.5f}};
         },
         1.02f, [](Fixture& t) { EXPECT_NEAR(t.item_->localScale().x, 1.0f, 0.02f); }, 1.52f,
         [](Fixture& t) { EXPECT_NEAR(t.item_->localScale().x, 2.0f, 0.02f); }},
        {"a pop-in",
         [](Fixture& t) {
             t.item_->SetLocalScale(Vector3::zero());
             auto* pop = t.item_->gameObject()->AddComponent<PopupAnimation>();
             pop->newScale = Vector3(1.5f, 1.5f, 1.5f);
             pop->_Time = 0.3f;
         },
         0.1f, [](Fixture& t) { EXPECT_GT(t.item_->localScale().x, 0.1f); }, 0.4f,
         [](Fixture& t) { ExpectNear(t.item_->localScale(), Vector3(1.5f, 1.5f, 1.5f)); }},
        {"a local rotator",
         [](Fixture& t) {
             // _Speed is in degrees per second: 90 for 0.5 s is 45, for 1 s is 90.
             t.item_->gameObject()->AddComponent<Rotator>()->_Speed = Vector3(0.0f, 90.0f, 0.0f);
         },
         0.5f, [](Fixture& t) { ExpectSameTurn(t.item_->localRotation(), Vector3(0, 45, 0)); },
         1.0f, [](Fixture& t) { ExpectSameTurn(t.item_->localRotation(), Vector3(0, 90, 0)); }},
        {"a world rotator under a turned parent",
         [](Fixture& t) {
             // The item starts at the parent's 90 degrees in world space, so 60 a second gives 90
             // + 30 = 120 and then 90 + 60 = 150.
             t.parent_->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
             auto* rotator = t.item_->gameObject()->AddComponent<Rotator>();
             rotator->_Space = Space::World;
             rotator->_Speed = Vector3(0.0f, 0.0f, 60.0f);
         },
         0.5f, [](Fixture& t) { ExpectSameTurn(t.item_->rotation(), Vector3(0, 0, 120)); }, 1.0f,
         [](Fixture& t) { ExpectSameTurn(t.item_->rotation(), Vector3(0, 0, 150)); }},
        {"a turn about its own axes",
         [](Fixture& t) {
             // The turn rate is direction times speed on each axis, here -1 * 90 = -90 degrees a
             // second on y.
             auto* turn = t.item_->gameObject()->AddComponent<RotateByAxis>();
             turn->_Dir = Vector3(0.0f, -1.0f, 0.0f);
             turn->_SpeedPerAxis = Vector3(0.0f, 90.0f, 0.0f);
         },
         0.5f, [](Fixture& t) { ExpectSameTurn(t.item_->localRotation(), Vector3(0, -45, 0)); },
         1.0f, [](Fixture& t) { ExpectSameTurn(t.item_->localRotation(), Vector3(0, -90, 0)); }},
        {"a look at a target",
         [](Fixture& t) {
             Transform* target = GameObject::Create("Target")->transform();
             target->SetPosition(Vector3(5.0f, 0.0f, 0.0f));
             t.item_->gameObject()->AddComponent<LookAt>()->_Target = target;
         },
         kFrame, [](Fixture& t) { ExpectNear(t.item_->forward(), Vector3(1.0f, 0.0f, 0.0f)); },
         kFrame, [](Fixture&) {}},
        {"a world rotation lock",
         [](Fixture& t) {
             t.parent_->SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
             auto* lock = t.item_->gameObject()->AddComponent<WorldRotationLock>();
             lock->useOffset = true;
             lock->offset = Vector3(0.0f, 0.0f, 30.0f);
         },
         kFrame, [](Fixture& t) { ExpectSameTurn(t.item_->rotation(), Vector3(0, 0, 30)); }, 0.5f,
         [](Fixture& t) {
             // The parent is turned again after the lock has already worked, and one more frame is
             // run by hand; a lock that acted just once would let the item follow the parent.
             t.parent_->SetLocalEulerAngles(Vector3(45.0f, 0.0f, 0.0f));
             PlayerLoop::RunFrames(1);
             ExpectSameTurn(t.item_->rotation(), Vector3(0, 0, 30));
         }},
        {"a world transform lock",
         [](Fixture& t) {
             t.parent_->SetPosition(Vector3(5.0f, 1.0f, 0.0f));
             t.parent_->SetLocalScale(Vector3(2.0f, 4.0f, 1.0f));
             // Hidden while the lock's fields are set, so that enabling it applies them; the check
             // at time 0 allows no wait. Under this parent the local scale has to become (0.5,
             // 0.25, 1) and the local position (-2.5, 0.5, 0).
             t.item_->gameObject()->SetActive(false);
             auto* lock = t.item_->gameObject()->AddComponent<WorldTransformLock>();
             lock->position = Vector3(0.0f, 3.0f, 0.0f);
             lock->scale = Vector3(1.0f, 1.0f, 1.0f);
             t.item_->gameObject()->SetActive(true);
         },
         0.0f,
         [](Fixture& t) {
             ExpectNear(t.item_->position(), Vector3(0.0f, 3.0f, 0.0f));
             ExpectNear(t.item_->lossyScale(), Vector3::one());
         },
         0.0f, [](Fixture&) {}},
        {"a self-disable",
         [](Fixture& t) {
             // Set before it is shown: the wait starts when it is.
             t.item_->gameObject()->SetActive(false);
             t.item_->gameObject()->AddComponent<DisableAfterTime>()->_Time = 0.5f;
             t.item_->gameObject()->SetActive(true);
         },
         0.45f, [](Fixture& t) { EXPECT_TRUE(t.item_->gameObject()->activeSelf()); }, 0.55f,
         [](Fixture& t) { EXPECT_FALSE(t.item_->gameObject()->activeSelf()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once for the whole test, so each case tears it down
        // and builds it again to start with a new scene and log. The first TearDown matches the
        // framework's own SetUp, and the last SetUp is matched by its TearDown.
        TearDown();
        SetUp();
        const float start = Time::time();
        c.setUp(*this);
        Seconds(c.firstAt - (Time::time() - start));
        c.first(*this);
        // Waits just for what is left, so time already used by the first wait is not counted
        // twice: moments of 0.25 s and 0.55 s leave about 0.3 s here.
        Seconds(c.secondAt - (Time::time() - start));
        c.second(*this);
        EXPECT_TRUE(log_->empty()) << log_->text();
    }
}

TEST_F(TransformAnimationTest, ANewMoveReplacesTheRunningMoveAndLeavesTheTurn) {
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(10.0f, 0.0f, 0.0f), 1.0f,
                              Types::Position, Axis::Local, "Linear");
    // A turn of the same item is a different kind, so it runs beside the move instead of replacing
    // it.
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(0.0f, 90.0f, 0.0f), 1.0f,
                              Types::Rotation, Axis::Local, "Linear");
    Seconds(0.5f);
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(0.0f, 0.0f, -2.0f), 0.25f,
                              Types::Position, Axis::Local, "Linear");
    // Running animations are kept per transform and kind, so the second move takes the first one's
    // place and the count stays at 2, not 3.
    EXPECT_EQ(helper_->animatingTransformCoroutines.size(), 2u);
    // By the end of this wait 1.1 s have passed, so both the turn and an unreplaced first move
    // would have ended; the latter would have left x at 10.
    Seconds(0.6f);
    // The first move went no further, the turn went on to its end.
    ExpectNear(item_->localPosition(), Vector3(0.0f, 0.0f, -2.0f));
    ExpectSameTurn(item_->localRotation(), Vector3(0, 90, 0));
    EXPECT_TRUE(helper_->animatingTransformCoroutines.empty());
}

TEST_F(TransformAnimationTest, InAPausedGameTheInterfaceMovesOnRealTime) {
    Time::SetTimeScale(0.0f);
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(4.0f, 0.0f, 0.0f), 0.5f,
                              Types::Position, Axis::Local, "Linear");
    Seconds(0.25f);
    EXPECT_NEAR(item_->localPosition().x, 2.0f, 0.1f);
    Seconds(0.3f);
    ExpectNear(item_->localPosition(), Vector3(4.0f, 0.0f, 0.0f));
}

TEST_F(TransformAnimationTest, ACopyOfTheHelperStopsNothingOfTheOriginals) {
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(3.0f, 0.0f, 0.0f), 0.5f,
                              Types::Position, Axis::Local, "Linear");
    auto* copy = Object::Instantiate(helper_);
    // Curves are settings and are copied; running animations belong to the original and are not.
    EXPECT_TRUE(copy->animatingTransformCoroutines.empty());
    EXPECT_EQ(copy->animEasingCurves.size(), helper_->animEasingCurves.size());
    // Both ways of stopping are tried on the copy, one for this item and kind and one for all; the
    // item must still arrive at 3.
    copy->StopAnimation(item_, Types::Position);
    copy->StopCoroutines();
    Seconds(0.6f);
    ExpectNear(item_->localPosition(), Vector3(3.0f, 0.0f, 0.0f));
}

TEST_F(TransformAnimationTest, AnUnknownEasingLeavesTheTransformWhereItIs) {
    item_->SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    helper_->AnimateTransform(item_, Vector3::zero(), Vector3(5.0f, 5.0f, 5.0f), 0.5f,
                              Types::Position, Axis::Local, "NoSuchCurve");
    Seconds(1.0f);
    // Neither the start value (0, 0, 0) nor the end value is applied: the curve has to be found
    // before the transform is touched.
    ExpectNear(item_->localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(helper_->animatingTransformCoroutines.empty());
}

TEST_F(TransformAnimationTest, ChildrenAreLaidOutInARowWhenAsked) {
    auto* row = parent_->gameObject()->AddComponent<SetChildPos>();
    // The item made in SetUp is child 0, so two more make the three that are checked.
    for (int i = 0; i < 2; ++i) GameObject::Create("Child", parent_);
    for (int i = 0; i < parent_->childCount(); ++i) {
        parent_->GetChild(i)->SetLocalPosition(Vector3(9.0f, 9.0f, 9.0f));
    }
    row->offset = Vector3(1.0f, 0.0f, 0.0f);
    Frames(1);
    ExpectNear(parent_->GetChild(2)->localPosition(), Vector3(9.0f, 9.0f, 9.0f));
    // Set works as a one-time request: a frame without it changes nothing, and the frame that
    // serves it turns it off again.
    row->Set = true;
    Frames(1);
    EXPECT_FALSE(row->Set);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "child " << i);
        ExpectNear(parent_->GetChild(i)->localPosition(), Vector3(static_cast<float>(i), 0, 0));
    }
}

TEST_F(TransformAnimationTest, TheAuthoringCopierPutsTheChildUnderEverySlot) {
    Transform* slots = GameObject::Create("Slots")->transform();
    for (int i = 0; i < 3; ++i) GameObject::Create("Slot", slots);
    // The marker sits in the first slot, which gets a copy as well and so ends with two children,
    // while the others have one.
    Transform* marker = GameObject::Create("Marker", slots->GetChild(0))->transform();
    marker->SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
    marker->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 45.0f));
    auto* copier = GameObject::Create("Copier")->AddComponent<EditorHelper>();
    copier->_Parent = slots;
    copier->_ChildToCopy = marker;
    copier->_SetChilds = true;
    Frames(2);
    EXPECT_FALSE(copier->_SetChilds);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "slot " << i);
        Transform* slot = slots->GetChild(i);
        Transform* copy = slot->GetChild(slot->childCount() - 1);
        EXPECT_NE(copy, marker);
        ExpectNear(copy->localPosition(), Vector3(0.0f, 0.5f, 0.0f));
        ExpectSameTurn(copy->localRotation(), Vector3(0, 0, 45));
    }
    EXPECT_EQ(slots->GetChild(0)->childCount(), 2);
}

TEST_F(TransformAnimationTest, TheScreenClampKeepsAnObjectInAViewFromAbove) {
    // Looking straight down from 10 units up at a 10 x 10 view of the table.
    GameObject* eye = GameObject::Create("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    // The size is half the view's height, so 5 gives 10 units, and the square screen makes the
    // width the same.
    camera->orthographicSize = 5.0f;
    eye->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
    // Pitched by 90 degrees, the camera has world z as its up direction, so the height limits z
    // and y is left alone.
    eye->transform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    Screen::SetSize(500, 500);
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // The limits are half the view less the object's size: 5 - 1 = 4 on x and 5 - 1.5 = 3.5 on z.
    // A position inside them stays as it is, as in the first case.
    const Case cases[] = {
        {Vector3(2.0f, 0.0f, -1.0f), Vector3(2.0f, 0.0f, -1.0f)},
        {Vector3(20.0f, 1.0f, 0.0f), Vector3(4.0f, 1.0f, 0.0f)},
        {Vector3(-20.0f, 0.0f, 30.0f), Vector3(-4.0f, 0.0f, 3.5f)},
        {Vector3(0.0f, 0.0f, -30.0f), Vector3(0.0f, 0.0f, -3.5f)},
    };
    auto* clamp = item_->gameObject()->AddComponent<CameraBoundConstraints>();
    clamp->MainCamera = camera;
    clamp->objectWidth = 1.0f;
    clamp->objectHeight = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << ", " << c.from.z);
        item_->SetPosition(c.from);
        Frames(1);
        ExpectNear(item_->position(), c.to);
    }
    // The screen size is global, so it is not left at the square used here.
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace util_test
