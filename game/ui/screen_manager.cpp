#include "game/ui/screen_manager.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "game/balls/area_info.h"

using namespace engine;

namespace game {

void ScreenManager::Awake() { PublishInstance(); }

void ScreenManager::FitToAreas(const std::vector<Ref<AreaInfo>>& areas) {
    std::optional<Bounds> all;
    for (const Ref<AreaInfo>& area : areas) {
        if (!area) continue;
        for (const Collider* trigger : area->gameObject()->GetComponents<Collider>()) {
            if (all) {
                all->Encapsulate(trigger->bounds());
            } else {
                all = trigger->bounds();
            }
        }
    }
    if (!all) return;
    _XConstraint = MinMaxFloat(all->min().x - kMargin, all->max().x + kMargin);
    _ZConstraint = MinMaxFloat(all->min().z - kMargin, all->max().z + kMargin);
}

}  // namespace game
