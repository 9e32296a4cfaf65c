#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color32.h"

namespace engine {
class Texture2D;
}  // namespace engine
class PaintableTexture;

namespace game {

// The saved paint of finished pieces as the gallery wall shows it. A piece
// on the wall is a few hundred pixels across at most, so each area keeps a
// texture a quarter of its paint's side (a sixteenth of its texels), made
// once from the saved paint, instead of the paint itself.
//
// The small pictures outlive the scene, packed as runs of one colour: the
// wall is built anew with every level, and each saved paint file is read at
// most once a run. A texture is made of a picture while a wall shows it and
// goes with that wall's scene. The paint of a piece finished in this run is
// kept as it is saved, without reading the file back.
class GalleryPaint {
public:
    // Paint texels to a wall texel, along each side.
    static constexpr int kReduction = 4;

    // The wall's texture for the paint saved under `saveName` by an area
    // painted as `paint` is (its size and unpainted colour); null when none
    // is saved or the file is damaged (kept aside by the read). Asked again
    // for the same name and size, it is the same texture, or the same null,
    // without touching the file.
    static std::shared_ptr<engine::Texture2D> For(const std::string& saveName,
                                                  const PaintableTexture& paint);
    // The kept paint of `paint` has just been saved under its name: the wall
    // shows it from now on. A paint that failed to save is forgotten, so the
    // wall shows whatever the file still holds.
    static void Saved(PaintableTexture& paint, bool written);

    // A picture `kReduction` times smaller each way (sides rounded up): each
    // texel the mean of the painted texels of its block, or `unpainted` when
    // none of them is painted, so an area's edge on the wall does not fade
    // into the unpainted texels around its uv islands.
    static std::shared_ptr<engine::Texture2D> Reduce(int width, int height,
                                                     const std::vector<engine::Color32>& pixels,
                                                     engine::Color32 unpainted);

    // The small pictures kept now, and the bytes they take (for the checks
    // that memory stays flat).
    static std::size_t texturesKept();
    static std::size_t bytesKept();
};

}  // namespace game
