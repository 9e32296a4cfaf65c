/*
 * Each frame, turns the anchor's rectangle into a world position and a uniform world scale for
 * this object's transform. Both are measured through _Camera at _Depth, so they follow the
 * camera's own projection.
 */
#include "game/ui/model_on_interface.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

void ModelOnInterface::LateUpdate() { Place(); }

void ModelOnInterface::Place() {
    if (!_Anchor || !_Camera || Screen::height() <= 0) return;
    const Rect onScreen = _Anchor->worldRect();
    const Vector2 centre = onScreen.center();
    const Vector3 world = _Camera->ScreenToWorldPoint(Vector3(centre.x, centre.y, _Depth));
    // Pixels to world units at the model's depth: the height the camera
    // sees there over the screen's height.
    const Vector3 top =
        _Camera->ScreenToWorldPoint(Vector3(centre.x, centre.y + onScreen.height, _Depth));
    const float height = (top - world).magnitude();
    // With a height of 2, a fill of 0.9 and a model size of 1 the world scale is 1.8; the floor
    // keeps a zero model size from dividing by zero.
    const float scale = height * _Fill / std::max(_ModelSize, 0.0001f);
    Transform* model = transform();
    model->SetPosition(world);
    const Vector3 parentScale =
        model->parent() != nullptr ? model->parent()->lossyScale() : Vector3::one();
    // Cancels the parent's scale: a wanted 1.8 under a parent of 2 gives 0.9.
    const auto local = [scale](float parent) { return parent != 0.0f ? scale / parent : scale; };
    model->SetLocalScale(Vector3(local(parentScale.x), local(parentScale.y), local(parentScale.z)));
}

}  // namespace game
