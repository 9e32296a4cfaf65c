#include "game/util/popup_animation.h"

#include "services/tween/tweens.h"

namespace game {

void PopupAnimation::Start() { Tweens::Scale(transform(), newScale, _Time).SetEase(_Ease); }

}  // namespace game
