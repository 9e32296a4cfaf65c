#pragma once

#include <memory>
#include <vector>

namespace engine {
struct Sprite;
}  // namespace engine

// The result panel's faces, drawn in code: white faces with grey features,
// so the image's colour tints the skin and darkens the eyes and mouth alike.
// Index 0 frowns, 1 smiles, 2 grins.
class FaceSprites {
public:
    static std::vector<std::shared_ptr<engine::Sprite>> Faces(int size = 256);
};
