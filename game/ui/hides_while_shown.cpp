#include "game/ui/hides_while_shown.h"

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"

using namespace engine;

namespace game {

void HidesWhileShown::OnEnable() { SetActiveIfAlive(_Covered, false); }

void HidesWhileShown::OnDisable() { SetActiveIfAlive(_Covered, true); }

}  // namespace game
