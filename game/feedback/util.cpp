#include "game/feedback/util.h"

namespace game {

void Util::Vibrate(HapticType type) { Haptics::Play(type); }

}  // namespace game
