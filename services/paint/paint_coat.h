#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/color32.h"

// One even coat of paint being laid on a texture. Each spot adds its colour,
// weighted by the brush's strength at the texel, to the texel's running sums,
// and the texel shows the weighted mean of every spot that reached it: where
// spots overlap their colours mix evenly, so neighbouring spots never darken
// each other or leave a seam between them. When the coat is finished, the
// texels of the surface that no spot reached take the colour of the nearest
// one that did, so the coat has no holes.
class PaintCoat {
public:
    // Texels of a texture by what may take paint (see PaintableTexture):
    // a texel inside the mesh's uv footprint, one just outside it that shows
    // at the footprint's border, or one the mesh never shows.
    enum Reach : std::uint8_t { kUnseen = 0, kInside = 1, kGutter = 2 };

    bool open() const { return !sums_.empty(); }
    // Starts afresh over `texels` texels: nothing of the coat is laid yet.
    void Begin(std::size_t texels);
    // Drops the sums; the texture keeps what the coat showed.
    void End();

    // The texel's colour once `colour` is laid on it with `weight` (0..1);
    // the sums keep it unless `preview`. Needs an open coat.
    engine::Color32 Lay(std::size_t texel, const engine::Color& colour, float weight, bool preview);

    // Gives every bare texel (still `bare` in `pixels`, a `width` wide
    // texture) that may take paint and that no spot of this coat reached
    // the colour of the nearest texel the coat did reach (by the straight
    // distance on the texture, as near as a fill from neighbour to neighbour
    // tells it), over a way that never leaves the surface or crosses paint
    // laid before. Texels the mesh never shows, and paint laid
    // before, stay as they are. True when a texel changed.
    bool CloseGaps(const std::vector<std::uint8_t>& reach, int width, engine::Color32 bare,
                   std::vector<engine::Color32>& pixels) const;

private:
    struct Sums {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
        float weight = 0.0f;
    };

    std::vector<Sums> sums_;
};
