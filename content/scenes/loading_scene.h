#pragma once

namespace game {
class SceneLoader;
}  // namespace game

// The scene between two game scenes: a progress bar and a percent text while
// the game scene loads.
class LoadingScene {
public:
    // Builds it into the scene being loaded and returns its loader.
    static game::SceneLoader* Build();
};
