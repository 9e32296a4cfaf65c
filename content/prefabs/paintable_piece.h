#pragma once

#include <string>

namespace engine {
class Transform;
}  // namespace engine

// Readies a level's filled piece for the melt stage: each area's mesh gets a
// paint texture of its own (sized to the mesh, so texels are square and about
// as fine on every area), the save helper that names its paint, the paint
// layer and a white material, so the colours painted are the colours seen.
class PaintablePiece {
public:
    // The layer the area meshes are painted on; the paint helper's rays see
    // no other.
    static constexpr int kPaintLayer = 12;
    // Texels per world unit along each side of an area's texture, and the
    // limits of a side.
    static constexpr float kTexelsPerUnit = 160.0f;
    static constexpr int kMinTexels = 16;
    static constexpr int kMaxTexels = 512;

    // `saveParent` starts the save name of every area's paint.
    static void Equip(engine::Transform* filledPiece, const std::string& saveParent);
};
