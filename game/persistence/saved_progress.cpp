/*
 * Reaches the progress record through the save component's shared instance, looked up afresh on
 * each call, so a caller has to handle a null result each time.
 */
#include "game/persistence/saved_progress.h"

#include <string>

#include "engine/core/debug.h"
#include "game/persistence/game_save_helper.h"

using namespace engine;

namespace game {

SavedData* SavedProgress(const char* reader) {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) return &save->_SavedData;
    Debug::LogError(std::string(reader) + ": there is no save component, so no progress to use");
    return nullptr;
}

void SaveProgress() {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) save->SaveData();
}

}  // namespace game
