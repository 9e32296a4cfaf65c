#include "content/scenes/screens/shop_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "game/ui/shop_manager.h"

using namespace engine;
using namespace game;

ShopManager* ShopBuilder::Build(SceneBuilder& scene, Transform* canvas) {
    ScreenStyle::EmptyPanel("ShopPanel", canvas);
    return scene.Root("ShopManager")->AddComponent<ShopManager>();
}
