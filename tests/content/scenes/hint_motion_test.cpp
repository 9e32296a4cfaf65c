/*
 * Runs the motion of a hint's hand and ring in fixed frames and compares position, scale and ring
 * fill with the pose expected at chosen moments. Each case starts from a reset runtime, builds its
 * objects with Show and then lets PlayerLoop and RunSeconds move them. Times are sums of the
 * motion's own step lengths, so the cases follow when those constants change.
 */
#include "content/scenes/screens/hint_motion.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

using Kind = HintMotion::Kind;

const Vector2 kFrom(-100.0f, 0.0f);
const Vector2 kTo(100.0f, 0.0f);
constexpr float kStroke = 1.0f;
constexpr float kPress = HintMotion::kPressSeconds;
constexpr float kHold = HintMotion::kHoldSeconds;
constexpr float kRest = HintMotion::kRestSeconds;

// A hint with its hand and ring centred in it, shown when the case starts,
// in 1/60 s frames.
class HintMotionTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { Runtime::Reset(); }

    // SetUp runs once per test, so the table test calls this again before each entry; otherwise
    // time and objects of one gesture would carry over into the next.
    static void Restart() {
        Runtime::Reset();
        Time::SetDeterministic(true, 1.0f / 60.0f);
    }

    // The hint stays inactive until Write has given it its parts, so it is first shown with hand,
    // ring, end points and stroke time in place.
    void Show(Kind kind) {
        hint_ = GameObject::Create<RectTransform>("Hint");
        static_cast<RectTransform*>(hint_->transform())->SetSizeDelta(Vector2(800.0f, 800.0f));
        hint_->SetActive(false);
        hand_ = static_cast<RectTransform*>(
            GameObject::Create<RectTransform>("Gesture", hint_->transform())->transform());
        hand_->SetAnchoredPosition(kFrom);
        ring_ = GameObject::Create<RectTransform>("Ring", hand_)->AddComponent<Image>();
        HintMotion::Write(*hint_, {kind, hand_, ring_, kFrom, kTo, kStroke});
        hint_->SetActive(true);
    }

    GameObject* hint_ = nullptr;
    RectTransform* hand_ = nullptr;
    Image* ring_ = nullptr;
};

TEST_F(HintMotionTest, EachGestureReachesItsPoseAtItsTime) {
    // Poses in the middle of a step, or just before it ends; a scale or a
    // ring below zero is not looked at.
    const float round = 2.0f * kPress + kHold + kStroke + kRest;
    // A press and drag runs press, hold, stroke, release, rest, which adds up to round. A swipe
    // has just a stroke and a rest, and a drag has two strokes, out and back, between press and
    // release.
    const struct {
        const char* moment;
        Kind kind;
        float at;
        Vector2 where;
        float scale;
        float ring;
    } cases[] = {
        {"swipe: across", Kind::Swipe, kStroke + kRest * 0.5f, kTo, 1.0f, -1.0f},
        {"swipe: back at the start of the next round", Kind::Swipe, kStroke + kRest + 0.02f, kFrom,
         1.0f, -1.0f},
        {"press: pressed, the ring filling", Kind::PressAndDrag, kPress + kHold * 0.5f, kFrom,
         HintMotion::kPressedScale, 0.5f},
        {"press: dragged with the ring full", Kind::PressAndDrag, kPress + kHold + kStroke - 0.05f,
         kTo, HintMotion::kPressedScale, 1.0f},
        {"press: let go", Kind::PressAndDrag, 2.0f * kPress + kHold + kStroke + kRest * 0.5f, kTo,
         1.0f, 1.0f},
        {"press: a new round, the ring empty", Kind::PressAndDrag, round + kPress * 0.5f, kFrom,
         -1.0f, 0.0f},
        {"drag: out", Kind::Drag, kPress + kStroke - 0.05f, kTo, HintMotion::kPressedScale, -1.0f},
        {"drag: and back, let go", Kind::Drag, 2.0f * kPress + 2.0f * kStroke + kRest * 0.5f, kFrom,
         1.0f, -1.0f},
        {"tap: pressed", Kind::Tap, kPress - 0.06f, kFrom, HintMotion::kPressedScale, -1.0f},
        {"tap: up again", Kind::Tap, 2.0f * kPress + kRest * 0.5f, kFrom, 1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        Restart();
        Show(c.kind);
        // One frame runs before the wait, so the case's time counts from a hint that has already
        // been through its first frame.
        PlayerLoop::RunFrame();
        RunSeconds(c.at);
        // The path is 200 units long and level: x may be off by 8, which is 4% of it, while y
        // should not move at all.
        EXPECT_NEAR(hand_->anchoredPosition().x, c.where.x, 8.0f);
        EXPECT_NEAR(hand_->anchoredPosition().y, c.where.y, 1.0f);
        if (c.scale >= 0.0f) {
            EXPECT_NEAR(hand_->localScale().x, c.scale, 0.03f);
        }
        if (c.ring >= 0.0f) {
            EXPECT_NEAR(ring_->fillAmount, c.ring, 0.1f);
        }
    }
}

TEST_F(HintMotionTest, AHiddenHintStopsAndShowsAgainFromTheStart) {
    Show(Kind::Drag);
    RunSeconds(kPress + kStroke * 0.5f);
    hint_->SetActive(false);
    const Vector2 hidden = hand_->anchoredPosition();
    // Half a stroke should bring the hand near 0; passing -50 is enough. Without this the check
    // for a return to the start could pass on a hand that never left.
    ASSERT_GT(hidden.x, kFrom.x + 50.0f) << "hidden in the middle of the drag";
    RunSeconds(kStroke);
    EXPECT_EQ(hand_->anchoredPosition().x, hidden.x) << "no motion while hidden";
    hint_->SetActive(true);
    PlayerLoop::RunFrame();
    EXPECT_NEAR(hand_->anchoredPosition().x, kFrom.x, 1.0f) << "back at the start";
    // Had the motion resumed where it was hidden, half a stroke in, this wait would find the hand
    // on its way back instead of at kTo.
    RunSeconds(kPress + kStroke - 0.05f);
    EXPECT_NEAR(hand_->anchoredPosition().x, kTo.x, 8.0f) << "a whole stroke from the start";
}

TEST_F(HintMotionTest, AHintOverAPausedLevelKeepsMoving) {
    // Scaled time stands still from here on, so the hand can get from -100 to about 0 in half a
    // stroke only by unscaled time.
    Time::SetTimeScale(0.0f);
    Show(Kind::Swipe);
    PlayerLoop::RunFrame();
    RunSeconds(kStroke * 0.5f);
    EXPECT_NEAR(hand_->anchoredPosition().x, 0.0f, 25.0f) << "half way on real time";
}

}  // namespace
