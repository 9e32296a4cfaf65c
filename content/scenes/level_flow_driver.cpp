#include "content/scenes/level_flow_driver.h"

#include <algorithm>
#include <limits>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/level_button.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

// Far more than a level needs from one loading scene to the next, so that a
// run which stops progressing ends instead of running on.
constexpr int kFramesPerLevel = 120;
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

int LevelFlowDriver::FrameBudget(int completeLevels) {
    // In 64 bits and capped: the budget for millions of levels is past what an int holds.
    const long long budget = kFramesPerLevel * (static_cast<long long>(completeLevels) + 1);
    return static_cast<int>(std::min<long long>(budget, std::numeric_limits<int>::max()));
}

LevelRunResult LevelFlowDriver::Run(const LevelRunOptions& options) {
    const Ref<LevelFlowDriver> driver(Begin(options.completeLevels, options.startLevel));

    const bool completing = options.completeLevels > 0;
    const int frames = completing ? FrameBudget(options.completeLevels) : options.frames;
    LevelRunResult result;
    result.frames = HeadlessRunner::Run(frames);
    if (!driver) return result;
    result.levelsCompleted = driver->levelsCompleted;
    result.currentLevel = SavedCurrentLevel();
    // A run of frames has done its job once they ran (or the game quit),
    // even when too few for the level to start; finishing levels is done
    // only when the last one is.
    result.finished =
        result.frames.quitRequested || (!completing && result.frames.frames == frames);
    if (!result.finished) {
        Debug::LogError("The headless run completed " + std::to_string(result.levelsCompleted) +
                        " of the " + std::to_string(options.completeLevels) +
                        " levels asked for in " + std::to_string(result.frames.frames) +
                        " frames and stopped: the level flow no longer moved on");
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
    FinishLevel(*GameManager::Instance);
}

void LevelFlowDriver::FinishLevel(GameManager& controller) {
    controller.GameCompleted(true);
    // The fast path: the result is scored as the level completes, so its
    // stars are kept at once and the result screen's animations and the
    // product's flight are left out.
    if (SceneManager::loadPending()) return;
    controller.StoreBestStars();
    controller.AdvanceLevel();
    controller.GoToNextLevel();
}

bool LevelFlowDriver::StartSavedLevel() {
    LevelManager* catalogue = LevelManager::Instance.get();
    GameManager* controller = GameManager::Instance.get();
    if (catalogue == nullptr || !catalogue->started() || controller == nullptr ||
        !GameSaveHelper::Instance) {
        return false;
    }
    // Without levels to finish or one to start at, the player is at the map.
    if (levelsToComplete == 0 && startLevel == 0) return true;
    // A new player's map starts the first level by itself.
    if (catalogue->_CurrentLevelInfo) {
        if (startLevel == 0 || startLevel == catalogue->_CurrentLevel) {
            startLevel = 0;
            return true;
        }
        // Another level was asked for: the scene comes again with that
        // level as the saved one, so the map waits for it.
        GameSaveHelper::Instance->_SavedData._CurrentLevel = startLevel;
        SceneManager::LoadScene(kGameSceneName);
        return false;
    }
    // Only the first game scene starts at the asked level; after it the
    // saved progress leads, as it does for a player.
    const int level = startLevel > 0 ? startLevel : SavedCurrentLevel();
    startLevel = 0;
    // As the level's button on the map does: the display takes over and a
    // bonus or special level starts as one.
    LevelButton::HandOverToLevel(controller->_UIManager.get(), controller->_LevelSelectCam.get());
    catalogue->SetLevelAndStartGame(level, catalogue->IsBonusLevel(level),
                                    catalogue->IsSpecialLevel(level));
    return true;
}
