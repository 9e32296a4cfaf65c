#include "game/level_flow/level_camera_framing.h"

#include "engine/core/transform.h"
#include "game/level_flow/camera_controller.h"

using namespace engine;

void LevelCameraFraming::Start() {
    CameraController* camera = CameraController::Instance.get();
    if (camera == nullptr) return;
    camera->transform()->SetPosition(_CameraPos);
    camera->transform()->SetEulerAngles(_CameraRot);
    camera->_OGPos = _CameraPos;
    camera->_OGRot = _CameraRot;
    camera->_StartAnimPos = _CameraPos;
    camera->_StartAnimRot = _CameraRot;
    // The melt and clean stages and the lift out of the mould keep the
    // whole picture in view.
    camera->_PosForLevelComplete = _CameraPos;
    camera->_RotForLevelComplete = _CameraRot;
    camera->_FinalMoldPos = _CameraPos;
    camera->_FinalMoldRot = _CameraRot;
}
