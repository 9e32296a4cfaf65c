/*
 * Places the picture by projecting two screen points, the circle's centre and its rim, to the same
 * depth, and sizing from the distance between them. Without a camera or a circle with an area, the
 * last placement stays.
 */
#include "game/ui/target_picture_fit.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

void TargetPictureFit::LateUpdate() {
    const Camera* camera = Camera::main();
    if (camera == nullptr || !_Circle) return;
    const Rect circle = _Circle->worldRect();
    if (circle.width <= 0.0f || circle.height <= 0.0f) return;
    const Vector2 centre = circle.center();
    const float radius = 0.5f * std::min(circle.width, circle.height);
    const Vector3 middle = camera->ScreenToWorldPoint(Vector3(centre.x, centre.y, _Distance));
    const Vector3 rim = camera->ScreenToWorldPoint(Vector3(centre.x, centre.y + radius, _Distance));
    // With a rim 0.5 units away, _Fill 0.9 and _HalfDiagonal 1, the scale is 0.45.
    const float scale = _Fill * (rim - middle).magnitude() / std::max(_HalfDiagonal, 0.01f);
    transform()->SetPosition(middle);
    transform()->SetRotation(camera->transform()->rotation());
    transform()->SetLocalScale(Vector3(scale, scale, scale));
}

}  // namespace game
