#include "game/ui/ui_manager.h"

#include "engine/app/player_prefs.h"
#include "engine/math/vector3.h"
#include "game/persistence/data_strings.h"

using namespace engine;

void UIManager::AnimateCoinInGP(Vector3 /*position*/) {
    PlayerPrefs::SetInt(DataStrings::_Money, PlayerPrefs::GetInt(DataStrings::_Money) + 1);
}
