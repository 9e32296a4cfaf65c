#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Shows, in the text on its own object, that the progress is not being saved
// this run (see GameSaveHelper::savingOff); the text stays empty otherwise.
class SavingOffNotice : public engine::MonoBehaviour {
public:
    void Start() override;
};

}  // namespace game
