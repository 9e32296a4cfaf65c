#include "game/ui/store_links.h"

#include "engine/app/resources.h"

using namespace engine;

namespace game {

StoreLinks StoreLinks::Load() {
    return Resources::Load<StoreLinks>("BuildSettings").value_or(StoreLinks{});
}

}  // namespace game
