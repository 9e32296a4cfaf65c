#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/color32.h"

namespace engine {

// Writes pictures as PNG files on a thread of its own, so a run that writes
// one at every stage of every level does not wait for each file to be
// compressed. Pictures are written in the order they were given; at most
// `kMaxWaiting` wait at a time (a caller ahead of the writer waits for room),
// so a run writing hundreds of them holds a few in memory, never all.
class PictureWriter {
public:
    static constexpr std::size_t kMaxWaiting = 3;

    // What became of each picture, in order: `onWritten(path, ok)` is called
    // on the writer's thread once the file is written or has failed (the
    // failure logged as PngWriter logs it).
    using Written = void (*)(const std::string& path, bool ok);

    // Takes the pixels (bottom row first, as GL reads them) and makes them
    // opaque: blending leaves partial alpha behind and a picture is opaque.
    static void Write(const std::string& path, int width, int height, std::vector<Color32> pixels,
                      Written onWritten = nullptr);
    // Returns once every picture given so far is written.
    static void Flush();
    // Pictures given and not yet written.
    static std::size_t waiting();
};

}  // namespace engine
