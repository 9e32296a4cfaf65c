#include "engine/physics/layer_collision_matrix.h"

namespace engine {

void LayerCollisionMatrix::SetCollides(int layer1, int layer2, bool collides) {
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2)) return;
    auto& row1 = rows_[static_cast<std::size_t>(layer1)];
    auto& row2 = rows_[static_cast<std::size_t>(layer2)];
    if (collides) {
        row1 |= Bit(layer2);
        row2 |= Bit(layer1);
    } else {
        row1 &= ~Bit(layer2);
        row2 &= ~Bit(layer1);
    }
}

bool LayerCollisionMatrix::Collides(int layer1, int layer2) const {
    return (Row(layer1) & Bit(layer2)) != 0;
}

std::uint32_t LayerCollisionMatrix::Row(int layer) const {
    return IsValidLayer(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace engine
