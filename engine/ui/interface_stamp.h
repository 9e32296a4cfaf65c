#pragma once

#include <cstdint>

namespace engine {

class Canvas;

// Fingerprints of what the layout pass and the pointer's hit test read.
// `layout` covers the screen size, every element's placement (its
// transform's change count, which includes its parents') and rectangle,
// which objects and components are live, and the fields of texts, pictures,
// layout groups, layout elements, size fitters and canvases: an equal value
// means a layout pass would find nothing to do. `hits` covers only what can
// change the answer of a hit test: the raycast targets, the canvas groups and
// masks above them, their placement and rectangles and their drawing order;
// an animated picture that takes no pointer leaves it alone. A graphic's own
// Raycast may only depend on its rectangle and placement.
struct InterfaceStamp {
    std::uint64_t layout = 0;
    std::uint64_t hits = 0;

    // The fingerprints of one root canvas and everything under it.
    static InterfaceStamp Of(const Canvas& root);
    // Folds one value into a fingerprint.
    static constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
        return (hash ^ value) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
};

}  // namespace engine
