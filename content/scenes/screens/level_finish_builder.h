#pragma once

#include "engine/math/vector3.h"

class AnimationValuesScript;
class GameManager;
class SceneBuilder;

namespace engine {
class Transform;
}  // namespace engine

using namespace engine;

// What the level finish sequence moves the finished piece to: the gallery on
// the fridge, one place per catalogue slot, and the values of its animations.
class LevelFinishBuilder {
public:
    // Where the gallery stands; the camera's last pose looks at it.
    static constexpr Vector3 kGalleryPosition{20.0f, 0.0f, 0.0f};

    struct Parts {
        Transform* gallery = nullptr;
        AnimationValuesScript* animationValues = nullptr;
    };

    static Parts Build(SceneBuilder& scene, int pieces);
    static void Wire(const Parts& finish, GameManager& controller);
};
