#pragma once

// How many balls a careful player can pour into a region without balls
// spilling into its neighbours, from the region's cells and walls.
class BallCapacity {
public:
    // Poured cell by cell with the real physics (tests/content/levels/
    // ball_capacity_physics_test.cpp, 5 cm balls in 25 cm cells), the most
    // that stayed on the floor, every ball inside its region, was 4 in one
    // cell and 31 in a 1 x 6 strip: the balls covered 0.88 of the free floor
    // after a loss of 0.17 of a radius-wide strip along every wall. The
    // capacity keeps the same wall loss and asks for 0.75, about 85 % of that
    // room, so a player who pours a little unevenly still spills nothing.
    static constexpr float kCoverage = 0.75f;
    static constexpr float kWallLoss = 0.17f;

    // `freeArea`: floor between the walls (m²); `wallLength`: length of wall
    // along the region's inside (m); `roomiest`: the free width of its
    // roomiest cell (m). A region none of whose cells is as wide as a ball
    // holds none.
    static int Of(float freeArea, float wallLength, float roomiest, float ballRadius);
};
