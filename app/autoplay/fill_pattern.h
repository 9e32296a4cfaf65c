#pragma once

#include <random>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "engine/math/vector2.h"

// The path a careful player drags the cup along to fill a region evenly:
// back and forth over each of its rectangles in rows a ball's spread apart,
// kept off its walls so balls do not spill into the neighbours. Passes
// alternate between rows along x and rows along z and start each from a
// corner and row offset of the seeded stream's choosing.
class FillPattern {
public:
    // Distance between rows (world units): about two balls.
    static constexpr float kRowSpacing = 0.1f;
    // Kept this far inside a rectangle's edges, where a wall may stand: half
    // a wall (2 cm), a ball (5 cm) and the spread of the landings (3.5 cm),
    // so no ball lands against a wall and reaches over it into the next
    // region's count.
    static constexpr float kInset = 0.11f;

    // World (x, z) points of one pass over `area`, from `from`.
    static std::vector<engine::Vector2> Pass(const SeenArea& area, int pass, engine::Vector2 from,
                                             std::mt19937& random);
    // Whether the straight way from `a` to `b` stays over the region.
    static bool Within(const SeenArea& area, engine::Vector2 a, engine::Vector2 b);
    // `path` from `start` with a corner put in wherever the straight way to
    // the next point leaves the region and a way round one corner (along x
    // then z, or z then x) keeps inside: a hand carries the pouring cup round
    // the bend of an L or a U rather than lift it over the wall.
    static std::vector<engine::Vector2> KeptInside(const SeenArea& area, engine::Vector2 start,
                                                   const std::vector<engine::Vector2>& path);
};
