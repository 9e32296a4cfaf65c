#pragma once

// The game scene: the camera and light, the level catalogue with its
// templates, the level controller wired as the scene configures it, the
// interface of a level, the ball pool and the save component.
class GameScene {
public:
    // Shots of the cup a second, two balls each: the balls of the largest
    // piece pour in under half a minute, the rest of a one-minute fill being
    // the colour choices and the tilts of the cup.
    static constexpr float kFireRate = 8.0f;

    // Builds it into the scene being loaded.
    static void Build();
};
