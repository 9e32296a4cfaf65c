#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

// The colour wheel: eight colour slots 45 degrees apart that the player turns
// with a horizontal swipe. The pin above it takes the colour of the slot
// under it while the wheel turns; on release the wheel snaps to the nearest
// slot with a colour and that colour becomes the fill colour.
//
// Built as an interface object holding the turning wheel, whose images are
// the slots in child order, and the pin. Presses, drags and releases on the
// object reach OnClickDown, OnClick and OnClickUp through the event system.
class ColorPicker : public engine::MonoBehaviour,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
public:
    static constexpr float kSlotAngle = 45.0f;

    engine::Ref<engine::Transform> _ColorWheel;
    engine::Ref<engine::Image> _TargetPin;
    // A swipe this long (pixels) turns the wheel once round: the screen width.
    float _MinSwipeForFullRot = 0.0f;
    // The level controller's undo mode, handed down while it lasts: the
    // colour already in use may then be chosen again.
    bool _Undoing = false;

    // A colour was chosen: by the player's swipe, or (false) preselected at
    // the start of a level for a player who knows the wheel.
    engine::Event<engine::Color, bool> OnColorPicked;
    // The finger pressed the wheel (true) or left it (false); while it holds
    // the wheel, the fire timer and the drop cup ignore it.
    engine::Event<bool> OnHeld;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void OnClickDown();
    void OnClick();
    void OnClickUp();
    void SetPinColor();
    void PickColor();
    void SetupColors();
    // The colours of the level being played, in slot order, handed down by
    // the level controller when it sets the level up.
    void SetLevelColors(std::vector<engine::Color> colors);
    // The slots take the colours of the level being played; false when no
    // level is.
    bool ApplyLevelColors();

    // The keyboard's turns: the wheel turns to `slot` (0 the first) or by
    // `step` slots round the coloured ones (1 brings the slot right of the
    // pin under it), and the colour is chosen as a tap on that slot chooses
    // it. Nothing happens to an empty slot, or while a finger holds the
    // wheel; true when the wheel turned.
    bool TurnToSlot(int slot);
    bool TurnBySlots(int step);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Whether a finger holds the wheel now.
    bool IsHeld() const { return _Dragging; }
    // The wheel's angle in degrees, 0 up to 360.
    float WheelAngle() const;
    // The slot under the pin at `angle`: the nearest slot, halves to even.
    int SlotAt(float angle) const;
    // The nearest slot's angle, unless `angle` is within a degree of a slot
    // already; negative angles are first brought into 0..360.
    static float SnappedAngle(float angle);
    // `angle` (on a slot) unless that slot is empty: then the angle of the
    // nearest slot with a colour, so an empty slot is never chosen.
    float SettledAngle(float angle) const;
    int slotCount() const { return static_cast<int>(_Colors.size()); }

private:
    float AngleForPointer() const;
    // The slots the level has colours for, the first ones of the wheel; all
    // of them while no level is played.
    int ColouredSlots() const;
    bool IsEmptySlot(int slot) const;
    void ApplyAngle(float angle);
    // The colour of the slot under the pin, or false (with a log line) when
    // no slot image is there.
    bool SlotColor(engine::Color& color) const;

    std::vector<engine::Ref<engine::Image>> _Colors;
    std::vector<engine::Color> levelColors;
    bool hasLevel = false;
    engine::Vector3 _StartPos;
    float _StartZAngle = 0.0f;
    bool _Dragging = false;
    engine::Vector3 newRot;
    engine::Color _LastColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color _LastUsedColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
