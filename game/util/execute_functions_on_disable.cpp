#include "game/util/execute_functions_on_disable.h"

#include "engine/core/game_object.h"

namespace game {

void ExecuteFunctionsOnDisable::OnDisable() { functionsToRun.Invoke(gameObject()); }

}  // namespace game
