/*
 * Turns the covered objects off on enable and on again on disable, without remembering which were
 * already off before.
 */
#include "game/ui/hides_while_shown.h"

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"

using namespace engine;

namespace game {

void HidesWhileShown::OnEnable() {
    for (const Ref<GameObject>& covered : _Covered) SetActiveIfAlive(covered, false);
}

void HidesWhileShown::OnDisable() {
    for (const Ref<GameObject>& covered : _Covered) SetActiveIfAlive(covered, true);
}

}  // namespace game
