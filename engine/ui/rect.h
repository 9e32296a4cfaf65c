#pragma once

#include "engine/math/vector2.h"

namespace engine {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : x(x), y(y), width(width), height(height) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The point at normalised coordinates (0,0 lower-left, 1,1 upper-right).
    constexpr Vector2 PointAt(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    // Edges count as inside, so neighbouring rectangles leave no gap.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }
    // The common part; zero-sized when the two do not meet.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float left = Mathf::Max(a.xMin(), b.xMin());
        const float bottom = Mathf::Max(a.yMin(), b.yMin());
        const float right = Mathf::Max(left, Mathf::Min(a.xMax(), b.xMax()));
        const float top = Mathf::Max(bottom, Mathf::Min(a.yMax(), b.yMax()));
        return MinMaxRect(left, bottom, right, top);
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.min() == b.min() && a.size() == b.size();
}

}  // namespace engine
