#pragma once

// Sizes of the pieces built from a level file, in metres (the game's unit).
// The balls are the game's 5 cm spheres; they land at kLandingHeight, slide
// there with their height frozen, and the walls must stop them.
struct LevelDimensions {
    static constexpr float kBallRadius = 0.05f;
    // The plate: floor from y = 0 to its top.
    static constexpr float kFloorTop = 0.06f;
    // A ball resting on the floor: the cup's target height.
    static constexpr float kLandingHeight = kFloorTop + kBallRadius;
    // Above a landed ball's top by more than the bevel: a ball pushed
    // against a wall touches its upright face, so it is pushed back, not up.
    static constexpr float kWallTop = kLandingHeight + kBallRadius * 1.6f;
    // As thin as the benchmark mould's walls (no ball left it in a pour of
    // 2000), so a one-cell region keeps most of its floor.
    static constexpr float kWallThickness = 0.04f;
    // The chamfer along both top edges of a wall: carved, not boxed.
    static constexpr float kBevel = 0.012f;
    // The filled piece: a slab below the plate until the melt stage lifts it
    // so its top shows just above the floor; the clean stage lifts it to the
    // balls' centres, where the melted balls sit.
    static constexpr float kFilledThickness = 0.05f;
    static constexpr float kFilledStartY = -1.0f;
    static constexpr float kPaintY = kFloorTop - kFilledThickness + 0.004f;
    static constexpr float kCleanY = kLandingHeight - kFilledThickness;
    // The complete product: a flat tile of the picture.
    static constexpr float kProductThickness = 0.05f;
    static constexpr float kCoinHeight = kFloorTop + 0.03f;
};
