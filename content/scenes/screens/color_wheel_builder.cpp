#include "content/scenes/screens/color_wheel_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/prefabs/ball_palette.h"
#include "content/prefabs/color_wheel.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

// The selector fills the lower third, where the thumb rests; the wheel sits
// in it with its pin on top.
const Vector2 kSelectorPosition(0.0f, 330.0f);
const Vector2 kSelectorSize(1080.0f, 600.0f);
constexpr float kWheelDiameter = 520.0f;
const Vector2 kWheelPosition(0.0f, -30.0f);
const Color kBackingColour{0.263f, 0.196f, 0.373f, 0.12f};

}  // namespace

GameObject* ColorWheelBuilder::Build(Transform* levelControls) {
    RectTransform* selector =
        SceneBuilder::Element("ShapeAndColorSelector", levelControls, Vector2(0.5f, 0.0f),
                              kSelectorPosition, kSelectorSize);
    // A faint plum disc under the wheel, so the palest slots (white, yellow)
    // read against it rather than against the cream backdrop. It takes no
    // touches: the wheel does.
    Image* backing = SceneBuilder::AddImage(
        SceneBuilder::Element("WheelBacking", selector, Vector2(0.5f, 0.5f), kWheelPosition,
                              Vector2(kWheelDiameter, kWheelDiameter)),
        kBackingColour);
    backing->sprite = SpriteFactory::Circle(256);
    backing->raycastTarget = false;
    ColorWheel::Build(selector, Vector2(0.5f, 0.5f), kWheelPosition, kWheelDiameter);
    return selector->gameObject();
}

Transform* ColorWheelBuilder::WheelOf(GameObject* selector) {
    return selector->transform()->Find("ColorPicker/Wheel");
}

std::vector<std::shared_ptr<Material>> ColorWheelBuilder::BallMaterials(float shade,
                                                                        ShaderKind shader) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const BallPalette::Entry& entry : BallPalette::Entries()) {
        const Color& color = entry.colour;
        materials.push_back(Material::Create(
            Color(color.r * shade, color.g * shade, color.b * shade, 1.0f), shader));
    }
    return materials;
}
