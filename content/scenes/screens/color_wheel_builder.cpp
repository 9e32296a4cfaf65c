#include "content/scenes/screens/color_wheel_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

// The colours the colour wheel offers; balls take the material of the chosen one.
const std::vector<Color> kBallColors = {{0.93f, 0.26f, 0.21f, 1.0f}, {0.13f, 0.59f, 0.95f, 1.0f},
                                        {1.00f, 0.76f, 0.03f, 1.0f}, {0.30f, 0.69f, 0.31f, 1.0f},
                                        {0.61f, 0.15f, 0.69f, 1.0f}, {1.00f, 0.60f, 0.00f, 1.0f}};

}  // namespace

GameObject* ColorWheelBuilder::Build(Transform* levelControls) {
    RectTransform* selector =
        SceneBuilder::Element("ShapeAndColorSelector", levelControls, Vector2(0.5f, 0.0f),
                              Vector2(0.0f, 380.0f), Vector2(900.0f, 200.0f));
    SceneBuilder::AddImage(selector, ScreenStyle::kPanel);
    return selector->gameObject();
}

std::vector<std::shared_ptr<Material>> ColorWheelBuilder::BallMaterials(float shade,
                                                                        ShaderKind shader) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const Color& color : kBallColors) {
        materials.push_back(Material::Create(
            Color(color.r * shade, color.g * shade, color.b * shade, 1.0f), shader));
    }
    return materials;
}
