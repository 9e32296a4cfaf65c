#include "game/level_flow/level_camera_framing.h"

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"

using namespace engine;

namespace game {

namespace {

// The lifted piece is seen more from above than the mould, so its picture
// reads face on, and from a little closer: shrunk to 0.6 of its size it
// then shows at about 70 % of its size in the mould.
constexpr float kPresentationPitch = 70.0f;
constexpr float kPresentationCloser = 0.85f;
// While the piece rises out of the mould the camera looks at the same point
// from farther back along the same line, so the mould stays in view below and
// the piece comes up towards the player; the camera then moves in.
constexpr float kLiftViewFarther = 1.5f;

}  // namespace

void LevelCameraFraming::Start() {
    CameraController* camera = CameraController::Instance.get();
    if (camera == nullptr) return;
    camera->transform()->SetPosition(_CameraPos);
    camera->transform()->SetEulerAngles(_CameraRot);
    camera->_OGPos = _CameraPos;
    camera->_OGRot = _CameraRot;
    camera->_StartAnimPos = _CameraPos;
    camera->_StartAnimRot = _CameraRot;
    // The melt and clean stages keep the whole picture in view.
    camera->_PosForLevelComplete = _CameraPos;
    camera->_RotForLevelComplete = _CameraRot;
    camera->_FinalMoldPos = _CameraPos;
    camera->_FinalMoldRot = _CameraRot;
    FramePresentation(*camera);
}

void LevelCameraFraming::FramePresentation(CameraController& camera) const {
    const LevelDetailScript* details = GetComponent<LevelDetailScript>();
    const Transform* piece = details != nullptr ? details->_FilledPiece.get() : nullptr;
    if (piece == nullptr) return;
    const Vector3 centre = piece->position();
    const Vector3 mouldLook = Quaternion::Euler(_CameraRot) * Vector3::forward();
    const float distance = Vector3::Dot(centre - _CameraPos, mouldLook) * kPresentationCloser;
    const Vector3 rotation(kPresentationPitch, _CameraRot.y, _CameraRot.z);
    const Vector3 lifted(centre.x, GameManager::kPieceLiftedHeight, centre.z);
    const Vector3 look = Quaternion::Euler(rotation) * Vector3::forward();
    camera._FinalMoldPos = lifted - look * (distance * kLiftViewFarther);
    camera._FinalMoldRot = rotation;
    camera._PosForFinalPieceTransform = lifted - look * distance;
    camera._RotForFinalPieceTransform = rotation;
}

}  // namespace game
