#pragma once

// How many balls a careful player can pour into a region without balls
// spilling into its neighbours, from the region's cells and walls.
class BallCapacity {
public:
    // Share of the free floor the balls cover when poured from one spot after
    // another and pushed apart (a single layer; hexagonal packing would be
    // 0.91, a loose random one about 0.8). Chosen with the pour test in
    // tests/content/levels/ball_capacity_physics_test.cpp.
    static constexpr float kCoverage = 0.72f;
    // Along a wall ball centres keep a radius away, and the strip there packs
    // worse: this share of a radius-wide strip along every wall is lost.
    static constexpr float kWallLoss = 0.5f;

    // `freeArea`: floor between the walls (m²); `wallLength`: length of wall
    // along the region's inside (m); `narrowest`: the free width of its
    // narrowest cell (m). No ball fits where the narrowest cell is thinner
    // than a ball.
    static int Of(float freeArea, float wallLength, float narrowest, float ballRadius);
};
