#include "game/tools/wheel_touch_area.h"

#include <algorithm>

#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace game {

void WheelTouchArea::PopulateMesh(VertexHelper& vh) const { vh.Clear(); }

bool WheelTouchArea::Raycast(Vector2 screenPoint) const {
    const RectTransform* rect = rectTransform();
    Vector2 local;
    if (rect == nullptr || !rect->ScreenPointToLocalPoint(screenPoint, local)) return false;
    const Rect area = rect->rect();
    const float radius = 0.5f * std::min(area.width, area.height);
    return (local - area.center()).sqrMagnitude() <= radius * radius;
}

}  // namespace game
