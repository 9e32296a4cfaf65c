#pragma once

#include <string>
#include <vector>

#include "engine/math/color32.h"

namespace engine {

// Writes RGBA pixels given bottom row first (as GL reads them) to a PNG file.
class PngWriter {
public:
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<Color32>& pixels);
};

}  // namespace engine
