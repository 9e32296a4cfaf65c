/*
 * Plays the gesture chosen by _Kind as a tween sequence that repeats until the object is disabled.
 * Enabling puts the hand and the ring back to their starting state, then builds a fresh sequence.
 * Disabling kills it through the handle kept in motion_.
 */
#include "game/ui/hint_gesture.h"

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void HintGesture::OnEnable() {
    RectTransform* hand = _Hand.get();
    if (hand == nullptr) return;
    hand->SetAnchoredPosition(_From);
    hand->SetLocalScale(Vector3::one());
    if (_Ring) _Ring->fillAmount = 0.0f;
    Sequence motion = Sequence::Create();
    AddStrokes(motion, hand);
    // Interface motion: a hint over a paused level keeps showing what to do.
    motion.SetLoops(-1).SetUpdate(true);
    motion_ = motion;
}

void HintGesture::OnDisable() { motion_.Kill(); }

void HintGesture::AddStrokes(Sequence& motion, RectTransform* hand) {
    Transform* body = hand;
    auto press = [&] {
        motion.Append(Tweens::Scale(body, kPressedScale, kPressSeconds).SetEase(Ease::OutQuad));
    };
    auto release = [&] {
        motion.Append(Tweens::Scale(body, 1.0f, kPressSeconds).SetEase(Ease::OutQuad));
    };
    switch (_Kind) {
        case Kind::Swipe:
            motion.Append(Tweens::AnchorPos(hand, _To, _StrokeSeconds).SetEase(Ease::InOutSine));
            break;
        case Kind::PressAndDrag:
            press();
            // Evenly, as the level's own ring fills while the finger holds.
            if (_Ring) {
                // Without a ring this hold is left out and the drag follows the press at once.
                // With one, and the default stroke, a cycle lasts 0.15 + 0.7 + 1.0 + 0.15 + 0.5 =
                // 2.5 s.
                motion.Append(
                    Tweens::FillAmount(_Ring.get(), 1.0f, kHoldSeconds).SetEase(Ease::Linear));
            }
            motion.Append(Tweens::AnchorPos(hand, _To, _StrokeSeconds).SetEase(Ease::InOutSine));
            release();
            break;
        case Kind::Drag:
            press();
            motion.Append(Tweens::AnchorPos(hand, _To, _StrokeSeconds).SetEase(Ease::InOutSine));
            motion.Append(Tweens::AnchorPos(hand, _From, _StrokeSeconds).SetEase(Ease::InOutSine));
            release();
            break;
        case Kind::Tap:
            press();
            release();
            break;
    }
    // Ends every kind, so the hand pauses before each repeat; a tap cycle lasts 0.15 + 0.15 + 0.5
    // = 0.8 s.
    motion.AppendInterval(kRestSeconds);
}

}  // namespace game
