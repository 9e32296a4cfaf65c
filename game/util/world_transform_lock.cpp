#include "game/util/world_transform_lock.h"

#include "engine/core/transform.h"
#include "game/util/action_registry.h"

using namespace engine;

namespace game {

WorldTransformLock::WorldTransformLock() {
    static const bool registered = [] {
        ActionRegistry::Register("WorldTransformLock.SetTransform",
                                 &WorldTransformLock::SetTransform);
        return true;
    }();
    (void)registered;
}

void WorldTransformLock::OnEnable() { SetTransform(); }

void WorldTransformLock::SetTransform() {
    Transform* own = transform();
    own->SetPosition(position);
    const Transform* parent = own->parent();
    const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
    // A parent squashed flat on an axis cannot be undone there: that axis
    // keeps the scale asked for.
    auto divide = [](float wanted, float by) { return by != 0.0f ? wanted / by : wanted; };
    own->SetLocalScale(Vector3(divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                               divide(scale.z, parentScale.z)));
}

}  // namespace game
