#include "content/scenes/register_scenes.h"

#include "content/scenes/game_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/scene_names.h"
#include "engine/core/scene_manager.h"

using namespace engine;

void RegisterScenes() {
    SceneManager::RegisterScene(kLoadingSceneName, [](Scene&) { LoadingScene::Build(); });
    SceneManager::RegisterScene(kGameSceneName, [](Scene&) { GameScene::Build(); });
}
