#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which (symmetric). Out-of-range layers
// collide with nothing.
class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix() { Reset(); }

    void Reset() { rows_.fill(~std::uint32_t{0}); }
    void SetCollides(int layer1, int layer2, bool collides);
    bool Collides(int layer1, int layer2) const;
    // Bit n set when `layer` collides with layer n.
    std::uint32_t Row(int layer) const;

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static std::uint32_t Bit(int layer) { return IsValidLayer(layer) ? 1u << layer : 0u; }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine
