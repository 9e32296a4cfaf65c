#pragma once

namespace game {

struct SavedData;

// The live progress record of the surviving save component, or null (with
// one log line naming `reader`) when the scene has none; every step of the
// game that reads or changes the progress goes through it.
SavedData* SavedProgress(const char* reader);
// Has the save component write the live record at once: the one way the
// game writes its progress. Does nothing without a save component.
void SaveProgress();

}  // namespace game
