#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Shows, in the text on its own object, that the progress is not being saved
// this run (see GameSaveHelper::savingOff), or else that paint could not be
// saved (see PaintFile::writeFailure); the text stays empty otherwise.
class SavingOffNotice : public engine::MonoBehaviour {
public:
    void Start() override;
    // Paint fails when a level is finished, long after the scene started.
    void Update() override;

private:
    void Refresh();
};

}  // namespace game
