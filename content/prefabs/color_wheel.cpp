#include "content/prefabs/color_wheel.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "game/tools/color_picker.h"
#include "game/tools/wheel_touch_area.h"

using namespace engine;
using namespace game;

namespace {

// Soft art colours; the slots get the level's colours on the first frame.
const Color kRingColor{1.0f, 1.0f, 1.0f, 0.85f};
const Color kPinColor{1.0f, 1.0f, 1.0f, 1.0f};
// Shares of the wheel's diameter.
constexpr float kSlotShare = 0.24f;
constexpr float kSlotOrbitShare = 0.36f;
constexpr float kPinShare = 0.16f;

RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                       Vector2 size) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    auto* rect = object->transformAs<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The wheel's pictures never take the finger themselves: the round touch
// area under them does.
Image* AddImage(RectTransform* rect, std::shared_ptr<Sprite> sprite, Color color) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace

ColorPicker* ColorWheel::Build(Transform* parent, Vector2 anchor, Vector2 position,
                               float diameter) {
    const Vector2 centre(0.5f, 0.5f);
    RectTransform* root =
        Element("ColorPicker", parent, anchor, position, Vector2(diameter, diameter));
    root->gameObject()->SetActive(false);
    root->gameObject()->AddComponent<WheelTouchArea>();
    RectTransform* wheel = Element("Wheel", root, centre, Vector2::zero(), root->sizeDelta());
    AddImage(wheel, SpriteFactory::Ring(256, 0.12f), kRingColor);
    const float slotSize = diameter * kSlotShare;
    for (int slot = 0; slot < kSlots; ++slot) {
        const float angle =
            (90.0f - ColorPicker::kSlotAngle * static_cast<float>(slot)) * Mathf::Deg2Rad;
        const Vector2 place(std::cos(angle), std::sin(angle));
        AddImage(Element("Slot" + std::to_string(slot), wheel, centre,
                         place * (diameter * kSlotOrbitShare), Vector2(slotSize, slotSize)),
                 SpriteFactory::Circle(128), Color::white());
    }
    const float pinSize = diameter * kPinShare;
    RectTransform* pin = Element("Pin", root, Vector2(0.5f, 1.0f), Vector2(0.0f, pinSize * 0.6f),
                                 Vector2(pinSize, pinSize));
    auto* picker = root->gameObject()->AddComponent<ColorPicker>();
    picker->_ColorWheel = wheel;
    picker->_TargetPin = AddImage(pin, SpriteFactory::Circle(96), kPinColor);
    root->gameObject()->SetActive(true);
    return picker;
}
