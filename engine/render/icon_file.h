#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color32.h"

namespace engine {

// A picture for the window's icon, top row first (as the desktop wants it).
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Reads the icon the window shows from a PNG file of the assets. An icon is
// small; a file that is too large, not a PNG or damaged is refused with the
// reason, before anything large is decoded.
class IconFile {
public:
    static constexpr int kLargestSide = 1024;
    static constexpr std::uintmax_t kLargestFile = 8u * 1024u * 1024u;

    // The picture, or nothing with the reason in `whyNot`.
    static std::optional<IconPicture> Read(const std::filesystem::path& file, std::string& whyNot);
};

}  // namespace engine
