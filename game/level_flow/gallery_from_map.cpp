/*
 * Borrows the level camera to show the art wall from the map, then puts it back. Open checks what
 * it needs, chooses the visible pieces and stores the camera's pose and lens settings in before_
 * ahead of changing them. Close acts only while open_ is set, so it restores only values that Open
 * has stored.
 */
#include "game/level_flow/gallery_from_map.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"

using namespace engine;

namespace game {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void GalleryFromMap::Start() {
    const SavedData* record = SavedProgress("The gallery on the map");
    // The first piece goes on the wall when the first level is finished.
    SetActive(_OpenBtn, record != nullptr && record->_LevelsCompleted >= 2);
}

void GalleryFromMap::Open() {
    const SavedData* record = SavedProgress("Opening the gallery from the map");
    const GameManager* controller = GameManager::Instance.get();
    CameraController* rig = CameraController::Instance.get();
    // Testing open_ keeps a second call from overwriting before_ with the gallery's own pose.
    if (record == nullptr || controller == nullptr || rig == nullptr || !rig->_Cam || open_) return;
    // The pieces of the levels finished so far, each on its place.
    if (Transform* wall = controller->_ArtWorkSectionParent.get()) {
        for (int i = 0; i < wall->childCount(); ++i) {
            // Child 0 needs a count of at least 2, the same threshold that shows the button in
            // Start; child 1 needs 3.
            wall->GetChild(i)->gameObject()->SetActive(i + 1 < record->_LevelsCompleted);
        }
    }
    Camera& lens = *rig->_Cam;
    // This is the lens's own transform, which need not be the controller's when _Cam came from
    // Camera::main().
    Transform* eye = lens.transform();
    before_ = {eye->position(), eye->eulerAngles(), lens.orthographic, lens.orthographicSize};
    eye->SetPosition(rig->_FinalPos);
    eye->SetEulerAngles(rig->_FinalRot);
    lens.orthographic = true;
    lens.orthographicSize = rig->_FinalOrthographicSize;
    SetActive(_MapPanel, false);
    SetActive(_MapCamera, false);
    SetActive(_WallPanel, true);
    open_ = true;
}

void GalleryFromMap::Close() {
    const CameraController* rig = CameraController::Instance.get();
    if (!open_) return;
    open_ = false;
    // The screens below switch back even when the camera is gone, so the map still returns.
    if (rig != nullptr && rig->_Cam) {
        Camera& lens = *rig->_Cam;
        lens.transform()->SetPosition(before_.position);
        lens.transform()->SetEulerAngles(before_.euler);
        lens.orthographic = before_.orthographic;
        lens.orthographicSize = before_.orthographicSize;
    }
    SetActive(_WallPanel, false);
    SetActive(_MapCamera, true);
    SetActive(_MapPanel, true);
}

}  // namespace game
