#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Material;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {

class AreaInfo;

// The colour-marks setting, for players who cannot tell some colours apart:
// while it is on, every colour of the wheel's slots and every area of the
// mould carries its colour's small mark. The setting lives in the
// preference store; the switch of the settings menu turns it.
class ColourMarks : public engine::MonoBehaviour {
public:
    static constexpr const char* kPreferenceKey = "ColourMarks";

    struct Mark {
        engine::Color colour;
        std::shared_ptr<engine::Sprite> sprite;
    };

    // One mark per colour of the game's palette.
    std::vector<Mark> _Marks;
    // The wheel whose children are the slots.
    engine::Ref<engine::Transform> _WheelSlots;
    // Shown over the settings switch while the setting is off.
    engine::Ref<engine::GameObject> _OffMark;
    // The areas of the level being played, handed down by the level
    // controller as it sets the level up.
    std::vector<engine::Ref<AreaInfo>> _Areas;

    static bool Shown();
    // The settings menu's switch.
    void SwitchMarks();

    void Start() override;
    void LateUpdate() override;

    // The mark of `colour`, or null for a colour outside the palette.
    const Mark* Find(engine::Color colour) const;

private:
    void MarkSlots(bool shown);
    void MarkAreas(bool shown);
    std::shared_ptr<engine::Material> AreaMaterial(const Mark& mark);

    std::vector<std::pair<const Mark*, std::shared_ptr<engine::Material>>> areaMaterials;
};

}  // namespace game
