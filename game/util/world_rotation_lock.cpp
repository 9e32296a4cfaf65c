#include "game/util/world_rotation_lock.h"

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace game {

void WorldRotationLock::Start() { thisTrans = transform(); }

void WorldRotationLock::LateUpdate() {
    if (!thisTrans) return;
    thisTrans->SetRotation(useOffset ? Quaternion::Euler(offset) : Quaternion::identity());
}

}  // namespace game
