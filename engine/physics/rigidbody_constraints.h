#pragma once

namespace engine {

// Axes along which a rigid body may not move or turn, in world space. A
// landed ball uses FreezePositionY to slide at the height it was set down at;
// a counted ball may be held completely with FreezeAll.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<unsigned>(a) & static_cast<unsigned>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
// True when every flag of `flags` is set in `constraints`.
constexpr bool HasConstraints(RigidbodyConstraints constraints, RigidbodyConstraints flags) {
    return (constraints & flags) == flags;
}

}  // namespace engine
