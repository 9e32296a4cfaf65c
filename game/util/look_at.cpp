#include "game/util/look_at.h"

#include "engine/core/transform.h"

namespace game {

void LookAt::Update() {
    if (_Target) transform()->LookAt(*_Target);
}

}  // namespace game
