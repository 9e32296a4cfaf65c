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
    // DEFAULT_AA_COMMENT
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
