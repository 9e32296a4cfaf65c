#include "game/feedback/util.h"

void Util::Vibrate(HapticType type) { Haptics::Play(type); }
