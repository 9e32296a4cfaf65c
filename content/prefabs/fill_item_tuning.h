#pragma once

// The fill items' sizes and solids, chosen with bench/fill_item_shapes: the
// scripted player pours the largest level (23 areas, about 650 balls on the
// piece at its fullest) whole with each shape. Figures are milliseconds of
// physics per frame over the 61 frames around the fullest moment, with the
// same run's spheres (0.15 ms) as the measure, on a shared machine; every
// shape fills the level to 2 or 3 stars and no ball of any of them left the
// mould. Sizes are in ball radii (BallTemplate::kRadius).
//
// Solids. Bullet tests sphere against sphere and sphere against the
// piece's triangles with exact formulas, but any other convex shape through
// its general iterative search, which is what costs:
//   convex hull of the shape:   gem 12.4x, star 12.3x, heart 10.1x
//   (a margin of 0.015 instead of 0.005 made it worse: star 16.7x, gem 18x)
//   capsule for the pill:       4.4x
//   box for the cube:           2.3x
//   clusters of spheres:        pill (3) 1.6x, heart (4) 1.8x, gem (5) 2.4x,
//                               star (6) 3.5x; a star of 5 (no centre) 3.7x
// So the cube keeps its box (only a box stacks and lies flat as a cube
// does) and the other shapes are clusters of spheres laid inside their
// outlines. The flat ones rest on spheres that all touch the floor at once,
// so they settle lying down, which is how they read from above.
struct FillItemTuning {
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
