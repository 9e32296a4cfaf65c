#pragma once

#include <vector>

#include "content/levels/level_blueprint.h"
#include "engine/math/vector3.h"

namespace game {
class AnimationValuesScript;
class FridgeArtSet;
class GameManager;
}  // namespace game
class SceneBuilder;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the level finish sequence moves the finished piece to: the gallery on
// the fridge, one piece per catalogue slot in front of a board, and the
// values of its animations.
class LevelFinishBuilder {
public:
    // Where the gallery's centre stands; the camera's last pose looks at it.
    // Far enough to the side that a window as wide as 21:9 does not see the
    // board's corner beside the level.
    static constexpr engine::Vector3 kGalleryPosition{40.0f, 0.0f, 0.0f};
    // Pieces per row, and the step from one to the next (x) and one row to
    // the next (y).
    static constexpr int kGalleryColumns = 3;
    static constexpr engine::Vector3 kGalleryStep{3.0f, -3.0f, 0.0f};
    // A piece's picture fills this much of its grid cell at most.
    static constexpr float kPieceSize = 2.4f;
    // The side of the frame each place has on the board, a little wider
    // than the largest piece.
    static constexpr float kFrameSide = kPieceSize + 0.3f;

    struct Parts {
        // Only the pieces are its children: child i is the piece of slot i + 1.
        engine::Transform* gallery = nullptr;
        // The board behind them, always on show.
        engine::GameObject* board = nullptr;
        game::AnimationValuesScript* animationValues = nullptr;
    };

    static Parts Build(SceneBuilder& scene, const std::vector<LevelBlueprint>& levels);
    static void Wire(const Parts& finish, game::GameManager& controller);
    // What the gallery camera must see above and below its centre for a
    // catalogue of `pieces`: half the board's height and the room over and
    // under it for the title and the tap line of the moment on the wall.
    static float HalfHeight(int pieces);
    // Half its width, rim included: how far the wall reaches either side.
    static float HalfWidth(int pieces);
};
