#include "game/balls/area_edge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/physics/box_collider.h"
#include "game/balls/area_info.h"

using namespace engine;

namespace game {

namespace {

// Boxes that share a side meet on it; a point this close to a side counts as
// on it, so a walk along the floor passes from one box into the next.
constexpr float kTouch = 1e-5f;

struct Rect {
    Vector2 min, max;

    bool Holds(Vector2 p) const {
        return p.x >= min.x - kTouch && p.x <= max.x + kTouch && p.y >= min.y - kTouch &&
               p.y <= max.y + kTouch;
    }
    // How far from `p`, inside, a walk along `d` leaves the rectangle.
    float Exit(Vector2 p, Vector2 d) const {
        const auto along = [](float from, float step, float low, float high) {
            if (step > 0.0f) return (high - from) / step;
            if (step < 0.0f) return (low - from) / step;
            return std::numeric_limits<float>::infinity();
        };
        return std::min(along(p.x, d.x, min.x, max.x), along(p.y, d.y, min.y, max.y));
    }
};

std::vector<Rect> FloorOf(const AreaInfo& area) {
    std::vector<Rect> floor;
    for (const BoxCollider* box : area.GetComponents<BoxCollider>()) {
        const Vector3 c = box->center(), half = box->size() * 0.5f;
        floor.push_back({Vector2(c.x - half.x, c.z - half.z), Vector2(c.x + half.x, c.z + half.z)});
    }
    return floor;
}

// Walks from `p` along `d` through the boxes it is in, one box at a time,
// until it stands in none: the floor's extent that way. A straight walk
// enters each box at most once.
float Reach(const std::vector<Rect>& floor, Vector2 p, Vector2 d) {
    float travelled = 0.0f;
    for (std::size_t step = 0; step <= floor.size(); ++step) {
        const Vector2 at = p + d * travelled;
        float furthest = 0.0f;
        for (const Rect& rect : floor) {
            if (rect.Holds(at)) furthest = std::max(furthest, rect.Exit(at, d));
        }
        if (furthest <= kTouch) break;
        travelled += furthest;
    }
    return travelled;
}

}  // namespace

float AreaEdge::Room(const AreaInfo& area, const Vector3& world) {
    const std::vector<Rect> floor = FloorOf(area);
    if (floor.empty()) return std::numeric_limits<float>::infinity();
    const Vector3 local = area.transform()->InverseTransformPoint(world);
    const Vector2 p(local.x, local.z);
    if (std::none_of(floor.begin(), floor.end(), [p](const Rect& rect) { return rect.Holds(p); })) {
        return 0.0f;
    }
    float room = std::numeric_limits<float>::infinity();
    for (int i = 0; i < kDirections; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kDirections;
        room = std::min(room, Reach(floor, p, Vector2(std::cos(angle), std::sin(angle))));
    }
    return room * area.transform()->lossyScale().x;
}

}  // namespace game
