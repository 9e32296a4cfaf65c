#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// A yes-or-no card in front of a control whose press cannot be taken back:
// the control opens it, and its answers close it (the yes answer then goes
// on to the control's own call). It sits on the card's veil, which takes
// every touch meant for the level behind it while it is up.
class ConfirmationCard : public engine::MonoBehaviour {
public:
    void Open();
    void Close();
};

}  // namespace game
