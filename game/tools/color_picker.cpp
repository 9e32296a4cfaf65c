#include "game/tools/color_picker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/balls/helper_script.h"
#include "game/feedback/sound_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/saved_data.h"

using namespace engine;

namespace game {

namespace {

constexpr float kFullTurn = 360.0f;
// Within this many degrees of a slot the wheel is left where it is.
constexpr float kSnapTolerance = 1.0f;
// Returning players have seen this many levels and the colour tutorial.
constexpr int kLevelsBeforeAutoPick = 2;
const Color kEmptySlot{1.0f, 1.0f, 1.0f, 0.12f};

}  // namespace

void ColorPicker::Awake() {
    _MinSwipeForFullRot = static_cast<float>(Screen::width());
    // The slots are the images below the picker other than its own, the
    // wheel's and the pin's.
    const Image* own = GetComponent<Image>();
    const Image* wheel = _ColorWheel ? _ColorWheel->gameObject()->GetComponent<Image>() : nullptr;
    for (Image* image : GetComponentsInChildren<Image>(true)) {
        if (image == own || image == wheel || image == _TargetPin.get()) continue;
        _Colors.emplace_back(image);
    }
}

void ColorPicker::Start() { SetupColors(); }

// The wheel is shown again with the controls of every level it serves, so
// it takes that level's colours then too.
void ColorPicker::OnEnable() {
    if (ApplyLevelColors() && !_Colors.empty() && _Colors.front() && _TargetPin) {
        _TargetPin->color = _Colors.front()->color;
    }
}

void ColorPicker::SetLevelColors(std::vector<Color> colors) {
    levelColors = std::move(colors);
    hasLevel = true;
}

bool ColorPicker::ApplyLevelColors() {
    if (!hasLevel) return false;
    for (std::size_t i = 0; i < levelColors.size() && i < _Colors.size(); ++i) {
        if (_Colors[i]) _Colors[i]->color = levelColors[i];
    }
    // Slots the level has no colour for read as empty.
    for (std::size_t i = levelColors.size(); i < _Colors.size(); ++i) {
        if (_Colors[i]) _Colors[i]->color = kEmptySlot;
    }
    return true;
}

void ColorPicker::SetupColors() {
    ApplyLevelColors();
    if (_Colors.empty() || !_Colors.front()) return;
    if (_TargetPin) _TargetPin->color = _Colors.front()->color;
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (save != nullptr && save->_SavedData._ColorTutorialCompleted &&
        save->_SavedData._LevelsCompleted > kLevelsBeforeAutoPick && !IsEmptySlot(0)) {
        OnColorPicked.Invoke(_Colors.front()->color, false);
    }
}

void ColorPicker::OnPointerDown(PointerEventData& /*eventData*/) { OnClickDown(); }
void ColorPicker::OnDrag(PointerEventData& /*eventData*/) { OnClick(); }
void ColorPicker::OnPointerUp(PointerEventData& /*eventData*/) { OnClickUp(); }

void ColorPicker::OnClickDown() {
    OnHeld.Invoke(true);
    _Dragging = true;
    _StartPos = Input::mousePosition();
    _StartZAngle = WheelAngle();
}

void ColorPicker::OnClick() {
    if (!_Dragging) return;
    ApplyAngle(AngleForPointer());
    SetPinColor();
}

void ColorPicker::OnClickUp() {
    OnHeld.Invoke(false);
    ApplyAngle(SettledAngle(SnappedAngle(AngleForPointer())));
    _Dragging = false;
    // The wheel may have settled off the slot the pin showed last.
    SetPinColor();
    PickColor();
}

bool ColorPicker::TurnToSlot(int slot) {
    if (_Dragging || slot < 0 || IsEmptySlot(slot) || !_ColorWheel) return false;
    // The events of a tap: held, turned, let go, chosen.
    OnHeld.Invoke(true);
    ApplyAngle(static_cast<float>(slot) * kSlotAngle);
    OnHeld.Invoke(false);
    SetPinColor();
    PickColor();
    return true;
}

bool ColorPicker::TurnBySlots(int step) {
    const int coloured = ColouredSlots();
    if (coloured == 0) return false;
    const int next = ((SlotAt(WheelAngle()) + step) % coloured + coloured) % coloured;
    return TurnToSlot(next);
}

float ColorPicker::SettledAngle(float angle) const {
    const int slot = SlotAt(std::fmod(angle, kFullTurn));
    if (!IsEmptySlot(slot)) return angle;
    const int coloured = ColouredSlots();
    if (coloured == 0) return angle;
    // The last colour lies back round the wheel, the first one on past the
    // empty slots; ties go back.
    const int back = slot - (coloured - 1);
    const int on = slotCount() - slot;
    return (back <= on ? coloured - 1 : 0) * kSlotAngle;
}

int ColorPicker::ColouredSlots() const {
    if (!hasLevel) return slotCount();
    return std::min(slotCount(), static_cast<int>(levelColors.size()));
}

bool ColorPicker::IsEmptySlot(int slot) const { return slot >= ColouredSlots(); }

float ColorPicker::SnappedAngle(float angle) {
    if (angle < 0.0f) angle = std::fmod(angle, kFullTurn) + kFullTurn;
    const float rest = std::fmod(angle, kSlotAngle);
    if (rest > kSnapTolerance && rest < kSlotAngle / 2.0f) return angle - rest;
    if (rest >= kSlotAngle / 2.0f && rest < kSlotAngle - kSnapTolerance) {
        return angle + kSlotAngle - rest;
    }
    return angle;
}

// A swipe to the left turns the angle up.
float ColorPicker::AngleForPointer() const {
    if (_MinSwipeForFullRot <= 0.0f) return _StartZAngle;
    const float swipe = _StartPos.x - Input::mousePosition().x;
    return _StartZAngle + swipe * kFullTurn / _MinSwipeForFullRot;
}

void ColorPicker::ApplyAngle(float angle) {
    if (!_ColorWheel) return;
    newRot = _ColorWheel->localEulerAngles();
    newRot.z = angle;
    _ColorWheel->SetLocalEulerAngles(newRot);
}

float ColorPicker::WheelAngle() const {
    if (!_ColorWheel) return 0.0f;
    const float angle = std::fmod(_ColorWheel->localEulerAngles().z, kFullTurn);
    return angle < 0.0f ? angle + kFullTurn : angle;
}

int ColorPicker::SlotAt(float angle) const {
    const int index = static_cast<int>(std::nearbyint(angle / kSlotAngle));
    return slotCount() > 0 ? index % slotCount() : index;
}

bool ColorPicker::SlotColor(Color& color) const {
    const int slot = SlotAt(WheelAngle());
    if (slot < 0 || slot >= slotCount() || !_Colors[static_cast<std::size_t>(slot)]) {
        Debug::LogWarning("CANNOT SET PIN COLOR at : " + std::to_string(slot), this);
        return false;
    }
    color = _Colors[static_cast<std::size_t>(slot)]->color;
    return true;
}

void ColorPicker::SetPinColor() {
    Color color;
    if (!SlotColor(color) || HelperScript::ColorsEqual(color, _LastColor)) return;
    if (_TargetPin) _TargetPin->color = color;
    _LastColor = color;
    if (SoundManager::Instance) SoundManager::Instance->Vibrate(HapticType::LightImpact);
}

void ColorPicker::PickColor() {
    Color color;
    if (!SlotColor(color) || IsEmptySlot(SlotAt(WheelAngle()))) return;
    if (HelperScript::ColorsEqual(color, _LastUsedColor) && !_Undoing) return;
    OnColorPicked.Invoke(color, true);
    _LastUsedColor = color;
    if (SoundManager::Instance) SoundManager::Instance->Vibrate(HapticType::LightImpact);
}

}  // namespace game
