#pragma once

namespace game {

struct SavedData;

// The live progress record of the surviving save component, or null (with
// one log line naming `reader`) when the scene has none; every step of the
// level flow that reads or changes the progress goes through it.
SavedData* SavedProgress(const char* reader);
// Writes the live record at once; does nothing without a save component.
void SaveProgress();

}  // namespace game
