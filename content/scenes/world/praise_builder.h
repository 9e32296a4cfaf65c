#pragma once

class SceneBuilder;

// The praise catalogue of the level: short sparkle bursts over the piece as
// an area fills with the right colour, when pouring is nearly done, and as
// the melt and the clean go on.
class PraiseBuilder {
public:
    // `effectsPool` is the pool the level controller spawns effects from.
    static void Build(SceneBuilder& scene, const char* effectsPool);
};
