/*
 * Tests the animated hand and ring of a hint by showing the hint, running the clock to a chosen
 * moment and comparing the hand's position and scale and the ring's fill with the expected pose.
 * The step lengths come from HintGesture itself, apart from the stroke, which is set to one second
 * here. A second test hides a hint in mid stroke and checks that it starts over when shown again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/hint_gesture.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace {

using Kind = HintGesture::Kind;

const Vector2 kFrom(-100.0f, 0.0f);
const Vector2 kTo(100.0f, 0.0f);
constexpr float kStroke = 1.0f;
// Taken from the class under test, so the moments below move along when a step length is changed
// there.
constexpr float kPress = HintGesture::kPressSeconds;
constexpr float kHold = HintGesture::kHoldSeconds;
constexpr float kRest = HintGesture::kRestSeconds;

// A hint's hand and ring, shown when the case starts, in 1/60 s frames.
class HintGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Time::SetDeterministic(true, 1.0f / 60.0f);
    }
    void TearDown() override { Runtime::Reset(); }

    // Builds the hint inactive and switches it on last, because the gesture starts when it is
    // shown and needs its kind, hand, ring, end points and stroke time by then.
    HintGesture* Show(Kind kind) {
        GameObject* hint = GameObject::Create<RectTransform>("Hint");
        hint->SetActive(false);
        auto* gesture = hint->AddComponent<HintGesture>();
        gesture->_Kind = kind;
        gesture->_Hand = static_cast<RectTransform*>(
            GameObject::Create<RectTransform>("Hand", hint->transform())->transform());
        gesture->_Ring =
            GameObject::Create<RectTransform>("Ring", hint->transform())->AddComponent<Image>();
        gesture->_From = kFrom;
        gesture->_To = kTo;
        gesture->_StrokeSeconds = kStroke;
        hint->SetActive(true);
        return gesture;
    }
};

TEST_F(HintGestureTest, EachGestureReachesItsPoseAtItsTime) {
    // Poses in the middle of a step, or just before it ends; a scale or a
    // ring below zero is not looked at.
    const float round = 2.0f * kPress + kHold + kStroke + kRest;
    // Each time adds up the steps already done and then goes part way into the next. Half way
    // through the hold the ring is half full, so 0.5 is expected. The drag goes out and back, so
    // two strokes lie before its rest and the hand is at kFrom again.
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
         HintGesture::kPressedScale, 0.5f},
        {"press: dragged with the ring full", Kind::PressAndDrag, kPress + kHold + kStroke - 0.05f,
         kTo, HintGesture::kPressedScale, 1.0f},
        {"press: let go", Kind::PressAndDrag, 2.0f * kPress + kHold + kStroke + kRest * 0.5f, kTo,
         1.0f, 1.0f},
        {"press: a new round, the ring empty", Kind::PressAndDrag, round + kPress * 0.5f, kFrom,
         -1.0f, 0.0f},
        {"drag: out", Kind::Drag, kPress + kStroke - 0.05f, kTo, HintGesture::kPressedScale, -1.0f},
        {"drag: and back, let go", Kind::Drag, 2.0f * kPress + 2.0f * kStroke + kRest * 0.5f, kFrom,
         1.0f, -1.0f},
        {"tap: pressed", Kind::Tap, kPress - 0.06f, kFrom, HintGesture::kPressedScale, -1.0f},
        {"tap: up again", Kind::Tap, 2.0f * kPress + kRest * 0.5f, kFrom, 1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        // Repeats SetUp for each case, so a hint from the case before is gone and the new one runs
        // from its own beginning.
        Runtime::Reset();
        Time::SetDeterministic(true, 1.0f / 60.0f);
        HintGesture* gesture = Show(c.kind);
        PlayerLoop::RunFrame();
        RunSeconds(c.at);
        const RectTransform& hand = *gesture->_Hand;
        // The stroke covers 200 units in one second, on average 3.3 a frame, so 8 units allow for
        // a little over two frames of difference.
        EXPECT_NEAR(hand.anchoredPosition().x, c.where.x, 8.0f);
        EXPECT_NEAR(hand.anchoredPosition().y, c.where.y, 1.0f);
        if (c.scale >= 0.0f) {
            EXPECT_NEAR(hand.localScale().x, c.scale, 0.03f);
        }
        if (c.ring >= 0.0f) {
            EXPECT_NEAR(gesture->_Ring->fillAmount, c.ring, 0.1f);
        }
    }
}

TEST_F(HintGestureTest, AHiddenHintStopsAndShowsAgainFromTheStart) {
    HintGesture* gesture = Show(Kind::Swipe);
    RunSeconds(kStroke * 0.5f);
    GameObject* hint = gesture->gameObject();
    hint->SetActive(false);
    // Read after the hint is hidden, so the later comparison shows movement during the hidden time
    // and nothing else.
    const Vector2 hidden = gesture->_Hand->anchoredPosition();
    RunSeconds(kStroke);
    EXPECT_EQ(gesture->_Hand->anchoredPosition().x, hidden.x) << "no motion while hidden";
    hint->SetActive(true);
    // Checked before another frame runs: showing the hint must itself put the hand back at the
    // start, or the old pose would be seen for a moment.
    EXPECT_EQ(gesture->_Hand->anchoredPosition().x, kFrom.x);
    // A full stroke from the start, plus 0.1 s to be into the rest, where the hand waits at kTo.
    RunSeconds(kStroke + 0.1f);
    EXPECT_NEAR(gesture->_Hand->anchoredPosition().x, kTo.x, 8.0f);
}

}  // namespace
