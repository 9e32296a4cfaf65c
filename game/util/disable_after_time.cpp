#include "game/util/disable_after_time.h"

#include "engine/core/game_object.h"
#include "game/util/action_registry.h"

namespace game {

DisableAfterTime::DisableAfterTime() {
    static const bool registered = [] {
        ActionRegistry::Register("DisableAfterTime.DisableNow", &DisableAfterTime::DisableNow);
        return true;
    }();
    (void)registered;
}

void DisableAfterTime::OnEnable() {
    // Hiding the object cancels a pending one, so each showing counts anew.
    Invoke([this] { DisableNow(); }, _Time, "DisableNow");
}

void DisableAfterTime::DisableNow() { gameObject()->SetActive(false); }

}  // namespace game
