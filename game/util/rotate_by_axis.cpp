#include "game/util/rotate_by_axis.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

namespace game {

void RotateByAxis::Update() {
    newRot = Vector3(_Dir.x * _SpeedPerAxis.x, _Dir.y * _SpeedPerAxis.y, _Dir.z * _SpeedPerAxis.z);
    transform()->Rotate(newRot * Time::deltaTime(), Space::Self);
}

}  // namespace game
