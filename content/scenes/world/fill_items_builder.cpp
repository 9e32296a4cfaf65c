#include "content/scenes/world/fill_items_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/prefabs/ball_template.h"
#include "engine/core/game_object.h"

using namespace engine;

std::vector<Ref<GameObject>> FillItemsBuilder::Build(SceneBuilder& scene) {
    GameObject* holder = scene.Root("FillItems", false);
    return BallTemplate::BuildFillItems(holder->transform());
}
