/*
 * Turns a hint's gesture into timed lists of actions that play without further code here. Write
 * puts two components on the hint: a helper that animates and a loop that holds the strokes.
 * Strokes picks the sequence for the gesture's kind, and StrokeWriter appends each action to a
 * stroke as a delegate naming a helper method. The curve names used in those actions have to be
 * registered on the helper as well.
 */
#include "content/scenes/screens/hint_motion.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/util/animate_transform_functions.h"
#include "game/util/functions_loop.h"

using namespace engine;
using namespace game;

namespace {

using Types = AnimateTransformFunctions::TransformTypes;
using Kind = HintMotion::Kind;
using Stroke = FunctionsLoop::EventsWithWait;

const std::string kMoveCurve = "InOutSine";
const std::string kPressCurve = "OutQuad";
const std::string kFillCurve = "Linear";

// Builds the strokes of one gesture on the hint's helper.
class StrokeWriter {
public:
    // Keeps references to the helper and the gesture, so it must not outlive either; Write uses it
    // only as a temporary while the strokes are built.
    StrokeWriter(AnimateTransformFunctions& helper, const HintMotion::Gesture& gesture)
        : helper_(helper), gesture_(gesture), hand_(gesture.hand) {}

    // Every round starts at the resting pose: unpressed at `from`, the ring
    // empty.
    void StartPose(Stroke& stroke) const {
        Add(stroke, "SetPosition", {hand_, Point(gesture_.from)});
        Add(stroke, "SetLocalScale", {hand_, Vector3::one()});
        // The ring is optional, and Ring() is only called once it is known to be there.
        if (gesture_.ring != nullptr) Add(stroke, "SetFill", {Ring(), 0.0f});
    }
    void Move(Stroke& stroke, Vector2 from, Vector2 to) const {
        Animate(stroke, Point(from), Point(to), gesture_.strokeSeconds, Types::Position,
                kMoveCurve);
    }
    // Both ends of the scale are given outright: down runs from 1 to 0.85, up from 0.85 to 1. A
    // release therefore has to follow a press, or the hand would jump to the small size first.
    void Press(Stroke& stroke, bool down) const {
        const Vector3 up = Vector3::one();
        const Vector3 pressed = up * HintMotion::kPressedScale;
        Animate(stroke, down ? up : pressed, down ? pressed : up, HintMotion::kPressSeconds,
                Types::Scale, kPressCurve);
    }
    // Evenly, as the level's own ring fills while the finger holds.
    void Fill(Stroke& stroke) const {
        Add(stroke, "AnimateFill", {Ring(), 0.0f, 1.0f, HintMotion::kHoldSeconds, kFillCurve});
    }

private:
    static Vector3 Point(Vector2 anchored) { return Vector3(anchored.x, anchored.y, 0.0f); }
    Ref<Object> Ring() const { return Ref<Object>(gesture_.ring); }

    void Animate(Stroke& stroke, Vector3 from, Vector3 to, float seconds, Types type,
                 const std::string& curve) const {
        // The method is named by a string, so the compiler cannot check this list: order and types
        // have to be kept by hand, with the enums passed as ints.
        Add(stroke, "AnimateTransform",
            {hand_, from, to, seconds, static_cast<int>(type),
             static_cast<int>(AnimateTransformFunctions::AnimAxis::Local), curve});
    }
    void Add(Stroke& stroke, const std::string& method, std::vector<ActionValue> values) const {
        UIEvents::UIEvent entry;
        entry.label = method;
        // The delegate takes the qualified name, so "SetFill" becomes
        // "AnimateTransformFunctions.SetFill", while the label stays short.
        entry.ev =
            EventDelegate(&helper_, "AnimateTransformFunctions." + method, std::move(values));
        stroke.events.events.push_back(std::move(entry));
    }

    AnimateTransformFunctions& helper_;
    const HintMotion::Gesture& gesture_;
    Ref<Object> hand_;
};

// A stroke that runs its actions and then waits `seconds` for the next.
Stroke Lasting(float seconds) { return Stroke{{}, {seconds, seconds}}; }

// Each stroke lasts at least as long as the animation started in it, so the next one begins from a
// finished pose. The rest is added to the last stroke, as a pause before the round repeats.
std::vector<Stroke> Strokes(const StrokeWriter& write, const HintMotion::Gesture& gesture) {
    constexpr float kPress = HintMotion::kPressSeconds;
    constexpr float kRest = HintMotion::kRestSeconds;
    const float stroke = gesture.strokeSeconds;
    std::vector<Stroke> strokes;
    switch (gesture.kind) {
        case Kind::Swipe:
            strokes = {Lasting(stroke + kRest)};
            write.StartPose(strokes[0]);
            write.Move(strokes[0], gesture.from, gesture.to);
            break;
        case Kind::PressAndDrag:
            // With a stroke of 1 second a round takes 0.15 + 0.7 + 1 + 0.65 = 2.5 seconds.
            strokes = {Lasting(kPress), Lasting(HintMotion::kHoldSeconds), Lasting(stroke),
                       Lasting(kPress + kRest)};
            write.StartPose(strokes[0]);
            write.Press(strokes[0], true);
            // Without a ring this stroke has no actions but still lasts its 0.7 seconds, so the
            // hand holds all the same.
            if (gesture.ring != nullptr) write.Fill(strokes[1]);
            write.Move(strokes[2], gesture.from, gesture.to);
            write.Press(strokes[3], false);
            break;
        case Kind::Drag:
            strokes = {Lasting(kPress), Lasting(stroke), Lasting(stroke), Lasting(kPress + kRest)};
            write.StartPose(strokes[0]);
            write.Press(strokes[0], true);
            write.Move(strokes[1], gesture.from, gesture.to);
            // The way back takes a full strokeSeconds too, and ends at `from`, where the next
            // round starts.
            write.Move(strokes[2], gesture.to, gesture.from);
            write.Press(strokes[3], false);
            break;
        case Kind::Tap:
            strokes = {Lasting(kPress), Lasting(kPress + kRest)};
            write.StartPose(strokes[0]);
            write.Press(strokes[0], true);
            write.Press(strokes[1], false);
            break;
    }
    return strokes;
}

}  // namespace

void HintMotion::Write(GameObject& hint, const Gesture& gesture) {
    // Checked before anything is added, so a gesture without a hand leaves the hint untouched.
    if (gesture.hand == nullptr) return;
    auto* helper = hint.AddComponent<AnimateTransformFunctions>();
    // The keys are the same constants the strokes pass as curve names; a new curve needs an entry
    // here too.
    helper->animEasingCurves = {{kMoveCurve, AnimationCurve(Ease::InOutSine)},
                                {kPressCurve, AnimationCurve(Ease::OutQuad)},
                                {kFillCurve, AnimationCurve(Ease::Linear)}};
    auto* loop = hint.AddComponent<FunctionsLoop>();
    loop->eventsArrayWithWait = Strokes(StrokeWriter(*helper, gesture), gesture);
}
