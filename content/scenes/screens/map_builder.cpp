#include "content/scenes/screens/map_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/game_manager.h"

using namespace engine;
using namespace game;

MapBuilder::Parts MapBuilder::Build(SceneBuilder& scene, Transform* canvas) {
    Parts map;
    map.camera = scene.Root("LevelSelectCam", false);
    map.camera->AddComponent<Camera>();
    map.bonusLevels = scene.Root("BonusLevels")->AddComponent<BonusLevels>();
    ScreenStyle::EmptyPanel("MapPanel", canvas);
    return map;
}

void MapBuilder::Wire(const Parts& map, GameManager& controller) {
    controller._LevelSelectCam = map.camera;
    controller._BonusLevelImages = map.bonusLevels;
}
