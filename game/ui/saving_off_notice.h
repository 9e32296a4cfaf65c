#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Shows, in the text on its own object, that the progress is not being saved
// this run (see GameSaveHelper::savingOff); the text stays empty otherwise.
class SavingOffNotice : public MonoBehaviour {
public:
    void Start() override;
};
