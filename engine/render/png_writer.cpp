#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/debug.h"

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<Color32>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Debug::LogError("PngWriter: pixel count does not match " + std::to_string(width) + "x" +
                        std::to_string(height));
        return false;
    }
    // The file wants the top row first.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    if (ok == 0) Debug::LogError("PngWriter: could not write " + path);
    return ok != 0;
}

}  // namespace engine
