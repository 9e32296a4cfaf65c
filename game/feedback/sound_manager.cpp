#include "game/feedback/sound_manager.h"

#include "engine/app/player_prefs.h"
#include "game/persistence/data_strings.h"

using namespace engine;

void SoundManager::Vibrate(HapticType type) {
    if (PlayerPrefs::GetInt(DataStrings::_Vibrations, 1) != 0) Haptics::Play(type);
}
