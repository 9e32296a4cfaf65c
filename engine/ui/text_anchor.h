#pragma once

namespace engine {

// Where text (or a layout group's children) sits inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top.
constexpr float VerticalFraction(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace engine
