#pragma once

#include <algorithm>

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"

// The screen box round a world box as the main camera shows it: what a
// player sees of a renderer, to hold against the interface's rectangles.
inline engine::Rect ScreenBoxOf(const engine::Bounds& box) {
    using engine::Vector3;
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 world((corner & 1) != 0 ? box.max().x : box.min().x,
                            (corner & 2) != 0 ? box.max().y : box.min().y,
                            (corner & 4) != 0 ? box.max().z : box.min().z);
        const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        bottom = std::min(bottom, screen.y);
        top = std::max(top, screen.y);
    }
    return engine::Rect::MinMaxRect(left, bottom, right, top);
}
