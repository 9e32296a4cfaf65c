#include "game/util/camera_bound_constraints.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"

using namespace engine;

namespace game {

namespace {

// Within [low + margin, high - margin]; the middle when the object is wider
// than the room it has.
float Within(float value, float a, float b, float margin) {
    const float low = std::min(a, b) + margin;
    const float high = std::max(a, b) - margin;
    if (low > high) return (low + high) * 0.5f;
    return std::clamp(value, low, high);
}

}  // namespace

void CameraBoundConstraints::Start() {
    if (!MainCamera) MainCamera = Camera::main();
    const Camera* camera = MainCamera.get();
    if (camera == nullptr) return;
    const Transform* eye = camera->transform();
    const float depth = Vector3::Dot(transform()->position() - eye->position(), eye->forward());
    screenBounds = camera->ScreenToWorldPoint(
        Vector3(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), depth));
    lowCorner = camera->ScreenToWorldPoint(Vector3(0.0f, 0.0f, depth));
    measured_ = true;
}

void CameraBoundConstraints::LateUpdate() {
    if (!measured_) return;
    Transform* own = transform();
    Vector3 place = own->position();
    place.x = Within(place.x, lowCorner.x, screenBounds.x, objectWidth);
    place.z = Within(place.z, lowCorner.z, screenBounds.z, objectHeight);
    own->SetPosition(place);
}

}  // namespace game
