#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color32.h"

namespace engine {

// An RGBA8 picture kept on the CPU. The GL backend uploads it on first use and
// again whenever `version()` moves on, so code just edits pixels and calls
// Apply().
class Texture2D : public Object {
public:
    enum class Filter { Point, Bilinear };

    Texture2D(int width, int height, Color32 fill = Color32{255, 255, 255, 255});

    int width() const { return width_; }
    int height() const { return height_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& mutablePixels() { return pixels_; }
    // Marks the pixels as changed.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    Filter filterMode = Filter::Bilinear;

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
