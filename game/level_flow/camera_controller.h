#pragma once

#include <limits>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// The main camera's moves between the poses of a level: the start, the
// level-complete view, the mould, and the final gallery view. Positions are
// world positions, rotations Euler angles in degrees; every move is a tween.
class CameraController : public engine::MonoBehaviour,
                         public engine::SceneSingleton<CameraController> {
public:
    float _StartAnimTime = 1.0f;
    engine::Vector3 _StartAnimPos;
    engine::Vector3 _StartAnimRot;
    float _AnimTime = 1.2f;
    engine::Vector3 _PosForLevelComplete;
    engine::Vector3 _RotForLevelComplete;
    engine::Vector3 _PosForFinalPieceTransform;
    engine::Vector3 _RotForFinalPieceTransform;
    float _MoldAnimTime = 0.5f;
    engine::Vector3 _FinalMoldPos;
    engine::Vector3 _FinalMoldRot;
    float _FinalAnimTime = 2.0f;
    engine::Vector3 _FinalPos;
    engine::Vector3 _FinalRot;
    // The gallery's orthographic view: half its height, and how far the wall
    // reaches either side of `_FinalPos` (without end unless configured).
    float _FinalOrthographicSize = 5.0f;
    float _FinalWallHalfWidth = std::numeric_limits<float>::infinity();
    // The pose the camera had when the scene started.
    engine::Vector3 _OGPos;
    engine::Vector3 _OGRot;
    engine::Ref<engine::Camera> _Cam;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void AnimateForStart();
    // Moves to the level-complete view and lasts as long as the move.
    engine::Routine AnimateCamera();
    void MoveToSecondStep();
    void ChangeProjection(bool ortho);
    // Sizes the orthographic view so that what lies at `focus` keeps its
    // size on screen when the projection changes.
    void MatchOrthographicSize(engine::Vector3 focus);
    void AnimateForMold();
    // To the gallery's pose, the view growing to the gallery's size.
    void FinalAnim();
    void FinalFridgeShow(engine::Vector3 pos);
    // Where the gallery view looks to show the wall's column at `x`: at the
    // column while the view stays on the wall, else as near as keeps it
    // there; at the wall's centre when the whole wall fits side to side.
    float GalleryViewX(float x) const;
    void OnLevelReset();

private:
    void TweenTo(engine::Vector3 position, engine::Vector3 euler, float duration) const;
};

}  // namespace game
