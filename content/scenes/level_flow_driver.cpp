#include "content/scenes/level_flow_driver.h"

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"

using namespace engine;

namespace {

// Far more than a level needs from one loading scene to the next, so that a
// run which stops progressing ends instead of running on.
constexpr int kFramesPerLevel = 120;
// The level controller shows its controls right after the level starts.
constexpr float kShowControlsDelay = 0.0f;

int SavedCurrentLevel() {
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    return save != nullptr ? save->_SavedData._CurrentLevel : 0;
}

}  // namespace

LevelFlowDriver* LevelFlowDriver::Begin(int completeLevels, int startLevel) {
    RegisterScenes();
    GameObject* driverObject = GameObject::Create("LevelFlowDriver");
    DontDestroyOnLoad(driverObject);
    auto* driver = driverObject->AddComponent<LevelFlowDriver>();
    driver->levelsToComplete = completeLevels;
    driver->startLevel = startLevel;
    SceneManager::LoadScene(kLoadingSceneName);
    return driver;
}

LevelRunResult LevelFlowDriver::Run(const LevelRunOptions& options) {
    const Ref<LevelFlowDriver> driver(Begin(options.completeLevels, options.startLevel));

    const bool completing = options.completeLevels > 0;
    const int frames = completing ? kFramesPerLevel * (options.completeLevels + 1) : options.frames;
    LevelRunResult result;
    result.frames = HeadlessRunner::Run(frames);
    if (!driver) return result;
    result.levelsCompleted = driver->levelsCompleted;
    result.currentLevel = SavedCurrentLevel();
    result.finished = completing ? result.frames.quitRequested : driver->startedScene_ != 0;
    if (!result.finished) {
        Debug::LogError("The headless run stopped after " + std::to_string(result.frames.frames) +
                        " frames without finishing what it was asked to do");
    }
    return result;
}

void LevelFlowDriver::Update() {
    const Scene& scene = SceneManager::GetActiveScene();
    if (scene.name() != kGameSceneName) return;
    if (startedScene_ != scene.handle()) {
        if (StartSavedLevel()) startedScene_ = scene.handle();
        return;
    }
    if (levelsCompleted == levelsToComplete) {
        if (levelsToComplete > 0) Application::Quit();
        return;
    }
    if (completedScene_ == scene.handle() || !GameManager::Instance) return;
    completedScene_ = scene.handle();
    ++levelsCompleted;
    GameManager::Instance->GameCompleted(true);
}

bool LevelFlowDriver::StartSavedLevel() {
    LevelManager* catalogue = LevelManager::Instance.get();
    GameManager* controller = GameManager::Instance.get();
    if (catalogue == nullptr || !catalogue->started() || controller == nullptr ||
        !GameSaveHelper::Instance) {
        return false;
    }
    // Only the first game scene starts at the asked level; after it the
    // saved progress leads, as it does for a player.
    const int level = startLevel > 0 ? startLevel : SavedCurrentLevel();
    startLevel = 0;
    catalogue->SetLevelAndStartGame(level, false, false);
    controller->ShowUI(kShowControlsDelay);
    return true;
}
