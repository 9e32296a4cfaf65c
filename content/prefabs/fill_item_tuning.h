#pragma once

// The fill items' sizes and solids, chosen with bench/fill_item_shapes: the
// scripted player pours the largest level (23 areas, 610 to 670 balls on the
// piece at its fullest) whole with each shape. Figures are physics time per
// frame over the 61 frames around the fullest moment, against the same run's
// spheres (0.15 ms), on a shared machine under load; with every solid below
// each shape filled the level to 2 or 3 stars and no ball left the mould.
// Sizes are in ball radii (BallTemplate::kRadius).
//
// Solids. Bullet meets sphere with sphere and sphere with the piece's
// triangles through exact formulas, but any other convex shape through its
// general iterative search, and that is what costs:
//   a convex hull of the shape:  gem 12.4x, star 12.3x, heart 10.1x (a
//                                margin of 0.015 instead of 0.005: 18x, 17x)
//   a capsule for the pill:      4.4x
//   a box for the cube:          2.2x
//   clusters of spheres:         pill (3) 1.5x, heart (4) 1.7x, gem (5)
//                                2.3x, star (6) 3.4x; a star of 5 (no middle
//                                sphere) 3.7x
// So the cube keeps its box (only a box stacks and lies flat as a cube
// does) and the other shapes are clusters of spheres laid inside their
// outlines. The flat ones rest on spheres that all touch the floor at once,
// so they settle lying down, which is how they read from above.
//
// Tumbling. With the rigid body's default angular drag (0.05) a knocked
// shape keeps turning, and the pile takes longer to come to rest. Physics
// per frame over the whole level, against spheres, for angular drags of
// 0.05 / 5 / 10 / 20: cube 1.9 / 1.5 / 1.4 / 1.5, pill 1.4 / 1.4 / 1.4 /
// 1.3, gem 2.2 / 1.9 / 1.8 / 2.1, star 3.5 / 3.2 / 3.3 / 3.0, heart 1.4 /
// 1.4 / 1.5 / 1.6. At 5 every shape gains or stays, and the shapes mostly
// keep the flat pose they land in.
struct FillItemTuning {
    static constexpr float kTumbleDrag = 5.0f;

    static constexpr float kCubeSide = 1.6f;

    // Three spheres along X fill the pill from end to end.
    static constexpr float kPillRadius = 0.62f;
    static constexpr float kPillLength = 2.5f;
    static constexpr float kPillSphereSpacing = 0.63f;

    // The gem's girdle radius; its solid is a body sphere in the middle of
    // the stone and four at the girdle.
    static constexpr float kGemRadius = 1.05f;
    static constexpr float kGemBodyRadius = 0.6f;
    static constexpr float kGemBodyHeight = -0.12f;
    static constexpr float kGemGirdleReach = 0.68f;
    static constexpr float kGemGirdleSphere = 0.35f;
    static constexpr float kGemGirdleHeight = 0.05f;

    // The star's outer radius; one sphere of its half thickness in the
    // middle and one part way out along each point.
    static constexpr float kStarRadius = 1.3f;
    static constexpr float kStarThickness = 0.9f;
    static constexpr float kStarPointReach = 0.55f;  // of the outer radius

    // The heart's half width; a sphere of its half thickness in each lobe
    // and in the middle, a smaller one towards the point.
    static constexpr float kHeartRadius = 1.1f;
    static constexpr float kHeartThickness = 0.95f;
    static constexpr float kHeartLobeX = 0.52f;
    static constexpr float kHeartLobeZ = 0.38f;
    static constexpr float kHeartMiddleZ = -0.1f;
    static constexpr float kHeartPointZ = -0.6f;
    static constexpr float kHeartPointSphere = 0.35f;
};
