#pragma once

// The game scene: the camera and light, the level catalogue with its
// templates, the level controller wired as the scene configures it, the
// interface of a level, the ball pool and the save component.
class GameScene {
public:
    // Builds it into the scene being loaded.
    static void Build();
};
