#pragma once

namespace engine {

// The simulation's tuning, chosen with bench/physics_pile (500 to 2000 balls
// of 5 to 10 cm poured into a mould with four trigger areas, one core). Kept
// free of Bullet types so that the benchmark's bare Bullet loop runs with the
// very same values. Figures below are mean milliseconds per step of the bare
// loop at 2000 balls from one session of runs; the shared test machine drifts
// by a quarter from hour to hour, so read them as a ranking.
struct PhysicsTuning {
    // Broadphase: Bullet's dynamic AABB tree broadphase, which needs
    // no world bounds and handles balls appearing anywhere. Its fattening
    // margin gDbvtMargin defaults to 0.05, as wide as a ball: every sliding
    // ball then overlapped the fat boxes of a dozen neighbours and the narrow
    // phase ran on all of them (5.4 ms). At 0.005 the candidate pairs stay
    // close to the real contacts (3.1-3.4 ms); 0.002 re-inserts moving balls
    // into the tree too often (3.9 ms).
    static constexpr float kBroadphaseMargin = 0.005f;
    // How far outside a shape contacts are looked for and kept (Bullet's
    // gContactBreakingThreshold, 0.02, a fifth of a ball). It widens every box
    // in the broadphase too: 0.02 gave 4.3 ms, 0.005 3.1-3.4 ms, 0.002 4.9 ms
    // (resting contacts break and form again).
    static constexpr float kContactThreshold = 0.005f;
    // Solver iterations (Bullet's default 10, 20 % slower here). Balls mostly
    // slide in a plane with their height frozen, so contact chains are short
    // and never stack; 4 iterations saved nothing measurable.
    static constexpr int kSolverIterations = 6;
    // Continuous collision: a body in a continuous mode sweeps a sphere when
    // it moves more than this share of its smallest solid radius in a step...
    static constexpr float kCcdMotionShare = 0.5f;
    // ...and the swept sphere is this share of that radius: smaller than the
    // body, so that resting contacts do not stop it, and large enough that the
    // clamped pose still has its centre on the near side of a thin wall (the
    // contact of the next step pushes it back out on the right side). No ball
    // leaves the mould over a full pour of 2000.
    static constexpr float kCcdSweptShare = 0.6f;
    // Box shapes keep Bullet's rounding margin of 0.04 inside their faces, but
    // a small box (a thin trigger plate) gets a fifth of its smallest half-size.
    static constexpr float kBoxMargin = 0.04f;
    // Convex hulls get a thin margin: Bullet rounds them outwards by it.
    static constexpr float kHullMargin = 0.005f;
    // Bullet's implicit gyroscopic term (on by default) does nothing for a
    // ball, whose inertia is the same about every axis, and costs a small
    // matrix solve per body per step (about 2 % of a step).
    static constexpr bool kGyroscopicForces = false;
    // Every collider's friction (Bullet multiplies the two sides); no bounce.
    static constexpr float kFriction = 0.6f;
    static constexpr float kRestitution = 0.0f;
    // Sleeping: Bullet's own island sleeping stays off for dynamic bodies (a
    // settled pile kept jittering above its thresholds and never slept).
    // Instead a kinematic or fully frozen body, which contacts cannot move, is
    // put to sleep by the world after every step in which nothing moved it:
    // Bullet then skips its box updates, and the world passes over the pairs
    // of two sleepers. With all counted balls frozen, a settled level of 2000
    // costs 0.046 ms a step (bare Bullet with the same bodies: 0.025 ms).
};

}  // namespace engine
