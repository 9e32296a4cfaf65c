#pragma once

#include <limits>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}  // namespace engine

using namespace engine;

// The main camera's moves between the poses of a level: the start, the
// level-complete view, the mould, and the final gallery view. Positions are
// world positions, rotations Euler angles in degrees; every move is a tween.
class CameraController : public MonoBehaviour, public SceneSingleton<CameraController> {
public:
    float _StartAnimTime = 1.0f;
    Vector3 _StartAnimPos;
    Vector3 _StartAnimRot;
    float _AnimTime = 1.2f;
    Vector3 _PosForLevelComplete;
    Vector3 _RotForLevelComplete;
    Vector3 _PosForFinalPieceTransform;
    Vector3 _RotForFinalPieceTransform;
    float _MoldAnimTime = 0.5f;
    Vector3 _FinalMoldPos;
    Vector3 _FinalMoldRot;
    float _FinalAnimTime = 2.0f;
    Vector3 _FinalPos;
    Vector3 _FinalRot;
    // The gallery's orthographic view: half its height, and how far the wall
    // reaches either side of `_FinalPos` (without end unless configured).
    float _FinalOrthographicSize = 5.0f;
    float _FinalWallHalfWidth = std::numeric_limits<float>::infinity();
    // The pose the camera had when the scene started.
    Vector3 _OGPos;
    Vector3 _OGRot;
    Ref<Camera> _Cam;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void AnimateForStart();
    // Moves to the level-complete view and lasts as long as the move.
    Routine AnimateCamera();
    void MoveToSecondStep();
    void ChangeProjection(bool ortho);
    // Sizes the orthographic view so that what lies at `focus` keeps its
    // size on screen when the projection changes.
    void MatchOrthographicSize(Vector3 focus);
    void AnimateForMold();
    // To the gallery's pose, the view growing to the gallery's size.
    void FinalAnim();
    void FinalFridgeShow(Vector3 pos);
    // Where the gallery view looks to show the wall's column at `x`: at the
    // column while the view stays on the wall, else as near as keeps it
    // there; at the wall's centre when the whole wall fits side to side.
    float GalleryViewX(float x) const;
    void OnLevelReset();

private:
    void TweenTo(Vector3 position, Vector3 euler, float duration) const;
};
