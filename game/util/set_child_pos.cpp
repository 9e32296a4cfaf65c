#include "game/util/set_child_pos.h"

#include "engine/core/transform.h"

using namespace engine;

namespace game {

void SetChildPos::Update() {
    if (!Set) return;
    Set = false;
    pos = Vector3::zero();
    Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        own->GetChild(i)->SetLocalPosition(pos);
        pos = pos + offset;
    }
}

}  // namespace game
