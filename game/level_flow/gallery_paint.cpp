/*
 * Makes reduced copies of saved paintings for the wall and keeps them on a shelf keyed by save
 * name. For answers from the shelf when the paint's size matches; otherwise it reads the file,
 * reduces it and records the outcome, even a failed one. Saved replaces the entry from the paint
 * in memory, or erases it when nothing was written. An entry owns its colour runs but holds the
 * texture weakly, so Shown rebuilds the texture from the runs once its users have dropped it.
 */
#include "game/level_flow/gallery_paint.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/render/texture2d.h"
#include "services/paint/paint_file.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace game {

namespace {

// A small picture as runs of one colour, row after row: a well-poured area
// is one colour with a few smudges, so its wall picture of some thousand
// texels keeps in a few dozen runs, and a long run's wall stays small.
struct Run {
    Color32 colour;
    std::uint32_t count = 0;
};

// What the wall holds for a save name: the paint's size it was made for, its
// small picture (no runs when there is no usable paint under that name), and
// the texture made of it while some wall shows it.
struct Kept {
    // The full paint's size, which For compares; a different size makes the entry stale.
    int width = 0;
    int height = 0;
    int smallWidth = 0;
    int smallHeight = 0;
    std::vector<Run> runs;
    std::weak_ptr<Texture2D> shown;
};

std::vector<Run> Runs(const std::vector<Color32>& pixels) {
    std::vector<Run> runs;
    for (const Color32 texel : pixels) {
        // A new run starts at 0 and the increment below counts its first texel: A, A, B becomes A
        // twice, then B once.
        if (runs.empty() || runs.back().colour != texel) {
            runs.push_back({texel, 0});
        }
        ++runs.back().count;
    }
    // Runs stay on the shelf for long, and bytesKept counts capacity, so spare room is given back.
    runs.shrink_to_fit();
    return runs;
}

Kept Keep(int width, int height, const std::shared_ptr<Texture2D>& small) {
    Kept kept{width, height, 0, 0, {}, {}};
    // The size is kept even without a picture, so For can answer null without reading the file
    // again.
    if (!small) return kept;
    kept.smallWidth = small->width();
    kept.smallHeight = small->height();
    kept.runs = Runs(small->pixels());
    kept.shown = small;
    return kept;
}

std::shared_ptr<Texture2D> Shown(Kept& kept) {
    if (kept.runs.empty()) return nullptr;
    // A texture still in use is handed out again, so walls showing the same name share it.
    if (std::shared_ptr<Texture2D> texture = kept.shown.lock()) return texture;
    auto texture = std::make_shared<Texture2D>(kept.smallWidth, kept.smallHeight);
    std::vector<Color32>& pixels = texture->mutablePixels();
    std::size_t texel = 0;
    for (const Run& run : kept.runs) {
        // The counts add up to smallWidth * smallHeight, since the runs came from a picture of
        // that size, so the fill ends exactly at the buffer's end.
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(texel), run.count, run.colour);
        texel += run.count;
    }
    texture->Apply();
    kept.shown = texture;
    return texture;
}

std::map<std::string, Kept>& Shelf() {
    static std::map<std::string, Kept> shelf;
    // A static initialiser runs once, so the hook that empties the shelf is installed on first use
    // only.
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("GalleryPaint", [] { shelf.clear(); });
        return true;
    }();
    (void)resetHookInstalled;
    return shelf;
}

// Rounds up so that a partial block at the edge gets a texel of its own: were kReduction 4, a side
// of 10 would give 3.
int Reduced(int side) { return (side + GalleryPaint::kReduction - 1) / GalleryPaint::kReduction; }

// The mean of the painted texels of the block whose first texel is
// (left, bottom), `unpainted` when it has none.
Color32 BlockColour(int width, int height, const std::vector<Color32>& pixels, int left, int bottom,
                    Color32 unpainted) {
    unsigned sum[4] = {0, 0, 0, 0};
    unsigned painted = 0;
    // The height and width tests cut short the blocks that hang over the picture's edge.
    for (int y = bottom; y < bottom + GalleryPaint::kReduction && y < height; ++y) {
        for (int x = left; x < left + GalleryPaint::kReduction && x < width; ++x) {
            const Color32 texel = pixels[static_cast<std::size_t>(y) * width + x];
            // Leaving these out keeps the bare colour from tinting the mean; a single painted
            // texel is enough to colour the block.
            if (texel == unpainted) continue;
            sum[0] += texel.r;
            sum[1] += texel.g;
            sum[2] += texel.b;
            sum[3] += texel.a;
            ++painted;
        }
    }
    if (painted == 0) return unpainted;
    auto mean = [painted](unsigned total) {
        // Adding half the divisor rounds to nearest: a total of 11 over 4 texels gives 13 / 4 = 3,
        // not 2. A mean of 255 stays 255, so the cast cannot wrap.
        return static_cast<std::uint8_t>((total + painted / 2) / painted);
    };
    return Color32(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3]));
}

}  // namespace

std::shared_ptr<Texture2D> GalleryPaint::Reduce(int width, int height,
                                                const std::vector<Color32>& pixels,
                                                Color32 unpainted) {
    // BlockColour indexes without checking the buffer's length, so a mismatch has to be turned
    // away here.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(Reduced(width), Reduced(height), unpainted);
    std::vector<Color32>& small = texture->mutablePixels();
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            small[static_cast<std::size_t>(y) * texture->width() + x] =
                BlockColour(width, height, pixels, x * kReduction, y * kReduction, unpainted);
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> GalleryPaint::For(const std::string& saveName,
                                             const PaintableTexture& paint) {
    const int width = paint.width;
    const int height = paint.height;
    std::map<std::string, Kept>& shelf = Shelf();
    const auto found = shelf.find(saveName);
    if (found != shelf.end() && found->second.width == width && found->second.height == height) {
        return Shown(found->second);
    }
    std::shared_ptr<Texture2D> small;
    std::vector<Color32> pixels;
    if (PaintFile::IsValidName(saveName) &&
        PaintFile::Read(PaintFile::PathFor(saveName), width, height, pixels) ==
            PaintFile::Outcome::Loaded) {
        small = Reduce(width, height, pixels, paint.unpaintedColor);
    }
    // Stored even when small is null, so a missing or unreadable file is not read again on each
    // call.
    shelf[saveName] = Keep(width, height, small);
    return small;
}

void GalleryPaint::Saved(PaintableTexture& paint, bool written) {
    std::map<std::string, Kept>& shelf = Shelf();
    if (!written) {
        // With the entry gone, the next For goes back to the file.
        shelf.erase(paint.saveName());
        return;
    }
    const Texture2D* texture = paint.texture();
    // The reduced texture is a temporary that nothing here keeps, so the entry is left with its
    // runs and Shown builds a texture on demand.
    shelf[paint.saveName()] =
        Keep(texture->width(), texture->height(),
             Reduce(texture->width(), texture->height(), paint.keptPixels(), paint.unpaintedColor));
}

std::size_t GalleryPaint::texturesKept() {
    std::size_t count = 0;
    for (const auto& [name, kept] : Shelf()) {
        // Counts entries that have a picture, whether or not their texture is alive now.
        if (!kept.runs.empty()) ++count;
    }
    return count;
}

std::size_t GalleryPaint::bytesKept() {
    std::size_t bytes = 0;
    // Covers the run storage only, not names, map nodes or live textures.
    for (const auto& [name, kept] : Shelf()) bytes += kept.runs.capacity() * sizeof(Run);
    return bytes;
}

}  // namespace game
