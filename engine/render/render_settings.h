#pragma once

#include "engine/math/color.h"

namespace engine {

// How offscreen pictures (screenshots) smooth their edges: not at all, by a
// post filter over a single-sample scene, or by multisampling.
enum class Antialiasing { None, EdgeFilter, Multisample2x, Multisample4x };

// Scene-wide lighting that is not tied to a light: a sky/ground ambient
// blend, so that faces turned away from the sun still read their colour.
// And whether impostor balls buried behind nearer ones are left out (they
// never show; drawing them only costs time). And how screenshots smooth
// their edges.
struct RenderSettings {
    // Chosen by measurement on Mesa's llvmpipe (bench_render, the largest
    // level's fullest frame drawn offscreen and read back; load 17-23 on 15
    // cores): at 540x960 no smoothing 2.7-3.0 ms, the edge filter 3.8-5.1,
    // 4x multisampling 4.6-4.9 (and 5.7-7.5 as screenshots were drawn
    // before, into a new target each time); at 1080x1920 6.2, 9.9-10.9 and
    // 13.0-14.1 (28-34 before). 2x multisampling is no cheaper there: the
    // driver draws it as 4x, the same picture at the same cost. Side by
    // side, the filter's ball silhouettes and slanted walls are as smooth as
    // 4x; the interface, drawn after the filter, is the same picture.
    static constexpr Antialiasing kDefaultAntialiasing = Antialiasing::EdgeFilter;

    static inline Color ambientSkyColor{0.55f, 0.58f, 0.66f, 1.0f};
    static inline Color ambientGroundColor{0.30f, 0.28f, 0.27f, 1.0f};
    static inline bool skipBuriedBalls = true;
    static inline Antialiasing antialiasing = kDefaultAntialiasing;

    static void Reset() {
        ambientSkyColor = Color(0.55f, 0.58f, 0.66f, 1.0f);
        ambientGroundColor = Color(0.30f, 0.28f, 0.27f, 1.0f);
        skipBuriedBalls = true;
        antialiasing = kDefaultAntialiasing;
    }
};

}  // namespace engine
