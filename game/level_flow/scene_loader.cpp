#include "game/level_flow/scene_loader.h"

#include <cmath>
#include <memory>

#include "engine/core/async_operation.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace game {

namespace {

// A load that may not switch scenes holds at this progress once it is ready;
// the progress is a float worked out from frame counts, so it may land a
// hair below.
constexpr float kReadyProgress = 0.9f;
constexpr float kProgressTolerance = 1e-4f;

bool ReadyToSwitch(const AsyncOperation& load) {
    return load.isDone() || load.progress() >= kReadyProgress - kProgressTolerance;
}

}  // namespace

void SceneLoader::Start() { StartCoroutine(LoadAsync()); }

// The new scene replaces this one the moment it is switched in, so the load
// is held back until the full bar and "100%" have been drawn for a frame;
// otherwise the player would never see the load finish.
Routine SceneLoader::LoadAsync() {
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(_SceneName);
    if (!load) co_return;
    load->allowSceneActivation = false;
    while (!ReadyToSwitch(*load)) {
        progress = load->progress();
        ShowProgress(progress);
        co_await NextFrame{};
    }
    progress = 1.0f;
    ShowProgress(progress);
    co_await WaitForEndOfFrame{};
    load->allowSceneActivation = true;
}

void SceneLoader::ShowProgress(float shown) {
    if (_ProgressTxt) {
        _ProgressTxt->text = std::to_string(std::lround(shown * 100.0f)) + "%";
    }
    if (_Fill) _Fill->fillAmount = shown;
}

}  // namespace game
