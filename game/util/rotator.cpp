#include "game/util/rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

using namespace engine;

namespace game {

void Rotator::Update() {
    const Vector3 step = _Speed * Time::deltaTime();
    Transform* own = transform();
    if (_Space == Space::World) {
        own->SetEulerAngles(own->eulerAngles() + step);
    } else {
        own->SetLocalEulerAngles(own->localEulerAngles() + step);
    }
}

}  // namespace game
