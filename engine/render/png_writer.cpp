#include "engine/render/png_writer.h"

#include <zlib.h>

#include <cstdlib>

#include "engine/core/debug.h"

namespace {

// zlib's fast level in place of the image writer's own deflate, and every
// row filtered against the one above instead of trying five filters a row:
// level 20's filled picture at 540x960 is written in 9 ms instead of 33 ms
// (243 KB instead of 274 KB), its gallery wall in 4 ms instead of 25 ms.
// Pictures are written by the dozen (one per stage of every level).
constexpr int kDeflateLevel = 3;
constexpr int kUpFilter = 2;

unsigned char* Deflate(const unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), kDeflateLevel) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

// Set once before any thread writes: the writer reads it on every call.
const bool kFilterChosen = (stbi_write_force_png_filter = kUpFilter, true);

}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<Color32>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Debug::LogError("PngWriter: pixel count does not match " + std::to_string(width) + "x" +
                        std::to_string(height));
        return false;
    }
    // The file wants the top row first: the rows are handed over from the
    // last one up (a negative stride, not the writer's global flip switch,
    // as pictures are written on more than one thread).
    const int stride = width * 4;
    const auto* lastRow = reinterpret_cast<const unsigned char*>(pixels.data()) +
                          static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride);
    if (ok == 0) Debug::LogError("PngWriter: could not write " + path);
    return ok != 0;
}

}  // namespace engine
