#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace game {

class ColorPicker;
class TargetController;

// The keyboard as a second way to play the fill stage. The number keys 1-9
// turn the colour wheel to that slot and the left and right arrows turn it
// by one slot, choosing the colour as a tap on the slot does; Space holds
// the cup where it stands as a finger held on it does, so the cup tilts and
// then pours while Space is down. The held key is a finger to the game: its
// touches go through the same events as the mouse's. A real finger on the
// screen takes over from it, and nothing acts while the game is paused.
class KeyboardPlay : public engine::MonoBehaviour {
public:
    engine::Ref<ColorPicker> _ColorPicker;
    engine::Ref<TargetController> _Cup;

    void Update() override;

    // Whether Space holds the cup now.
    bool IsHoldingCup() const { return holding_; }

private:
    void TurnWheel();
    void HoldCup();
    // Lifts the key's finger with `phase` (ended, or cancelled by a pause).
    void LetGo(engine::TouchPhase phase);
    // The key's finger, at the cup's spot on the screen, in `phase`.
    void Touch(engine::TouchPhase phase);
    bool CupCanBeHeld() const;

    bool holding_ = false;
};

}  // namespace game
