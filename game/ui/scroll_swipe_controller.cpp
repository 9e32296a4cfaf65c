/*
 * Keeps one target, scroll_pos, on the scrollbar's scale, and lets the loaded save, a drag, a step
 * or a tapped item write it. Update rebuilds the items' resting places in pos, advances a running
 * jump and reads keys and wheel. Then it either copies the bar into the target, while the button
 * is held, or eases the bar to the place nearest the target. Scales come last and follow the
 * target, not the bar. JumpStep, Snap and Magnify all read pos, so it has to be rebuilt before
 * them.
 */
#include "game/ui/scroll_swipe_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/saved_progress.h"

using namespace engine;

namespace game {

namespace {

// Each frame the bar and the scales go this share of the way to where they
// settle.
constexpr float kEase = 0.1f;
// The items off the middle, against the middle one.
constexpr float kSideScale = 0.8f;
// A jump to a tapped item runs this long.
constexpr float kJumpSeconds = 1.0f;
// The names a tapped item's object takes: while it is found among its
// siblings, and once the row runs to it. Assigned from strings, not from
// literals: GCC 12 misreads a literal's copy into a name as an overlap.
const std::string kClickedName = "clicked";
const std::string kRunningName = ".";

// Covers a tenth of what is left: from 1.0 to 0.8 the first call gives 0.98, the next 0.962. The
// share is per call, not per second, so a higher frame rate settles sooner.
Vector3 Towards(Vector3 from, Vector3 to) { return from + (to - from) * kEase; }

}  // namespace

void ScrollSwipeController::Awake() {
    if (scrollbar) _ScrollBar = scrollbar->GetComponent<Scrollbar>();
}

void ScrollSwipeController::OnEnable() {
    GameSaveHelper::OnSaveFileLoaded.Add(this, &ScrollSwipeController::OnSaveFileLoaded);
    // Woken after the progress was announced, it reads it now.
    if (GameSaveHelper::Instance) OnSaveFileLoaded();
}

void ScrollSwipeController::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Remove(this, &ScrollSwipeController::OnSaveFileLoaded);
}

void ScrollSwipeController::OnSaveFileLoaded() {
    if (!scrollbar) {
        GameSaveHelper::OnSaveFileLoaded.Remove(this, &ScrollSwipeController::OnSaveFileLoaded);
        return;
    }
    const SavedData* record = SavedProgress("The level map's scroller");
    const int count = transform()->childCount();
    if (record == nullptr || count == 0) return;
    const int completed = record->_LevelsCompleted;
    const float items = static_cast<float>(count);
    scroll_pos = count / 2.0f > static_cast<float>(completed % count)
                     ? static_cast<float>(completed - 1) / items
                     : static_cast<float>(completed) / items;
    // With nothing completed the sum above is -1 / items, before the start of the bar.
    scroll_pos = std::max(scroll_pos, 0.0f);
}

void ScrollSwipeController::Update() {
    const int count = transform()->childCount();
    // A lone item would make the spacing below divide by zero.
    if (count < 2 || !_ScrollBar) return;
    // Five items rest at 0, 0.25, 0.5, 0.75 and 1.
    const float distance = 1.0f / static_cast<float>(count - 1);
    pos.assign(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) pos[static_cast<std::size_t>(i)] = distance * i;
    if (runIt) {
        JumpStep(distance);
        time += Time::deltaTime();
        if (time > kJumpSeconds) {
            time = 0.0f;
            runIt = false;
        }
    }
    ReadKeys();
    if (Input::GetMouseButton(0)) {
        // The bar wins while the button is held: a step just read by ReadKeys is overwritten here.
        scroll_pos = _ScrollBar->value();
    } else {
        Snap(distance);
    }
    Magnify(distance);
}

void ScrollSwipeController::ReadKeys() {
    int step = 0;
    if (Input::GetKeyDown(KeyCode::RightArrow)) ++step;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) --step;
    // A notch of the wheel away from the player moves on, as a page turns.
    const float wheel = Input::mouseScrollDelta().y;
    // Only the wheel's sign counts, not its size. Keys and wheel add up, so opposite inputs in one
    // frame cancel out.
    if (wheel < 0.0f) ++step;
    if (wheel > 0.0f) --step;
    if (step != 0) StepBy(step);
}

void ScrollSwipeController::Snap(float distance) {
    for (float snap : pos) {
        // Places lie one distance apart, so at most one is nearer than half of it. With five items
        // a target of 0.6 picks 0.5, and a bar at 0 moves to 0.05 in the first frame.
        if (std::fabs(scroll_pos - snap) < distance / 2.0f) {
            _ScrollBar->SetValue(Mathf::Lerp(_ScrollBar->value(), snap, kEase));
        }
    }
}

void ScrollSwipeController::Magnify(float distance) {
    const Transform* images = imageContent ? imageContent->transform() : nullptr;
    for (int i = 0; i < transform()->childCount(); ++i) {
        Transform* item = transform()->GetChild(i);
        // The image row may be shorter than the item row; items past its end are scaled alone.
        Transform* image =
            images != nullptr && i < images->childCount() ? images->GetChild(i) : nullptr;
        const bool centred =
            std::fabs(scroll_pos - pos[static_cast<std::size_t>(i)]) < distance / 2.0f;
        item->SetLocalScale(
            Towards(item->localScale(), centred ? normalScale : normalScale * kSideScale));
        // Only the image grows to magnifiedScale; the item itself settles at normalScale.
        if (image != nullptr) {
            image->SetLocalScale(
                Towards(image->localScale(), centred ? magnifiedScale : normalScale * kSideScale));
        }
    }
}

void ScrollSwipeController::JumpStep(float distance) {
    // The number dates from the tap, while pos was rebuilt this frame and may be shorter.
    if (btnNumber < 0 || btnNumber >= static_cast<int>(pos.size())) return;
    // At 60 frames a second this is a sixtieth of the way. With no button held, Snap adds its
    // tenth in the same frame.
    const float step = Mathf::Clamp01(Time::deltaTime());
    for (float snap : pos) {
        if (std::fabs(scroll_pos - snap) < distance / 2.0f) {
            _ScrollBar->SetValue(
                Mathf::Lerp(_ScrollBar->value(), pos[static_cast<std::size_t>(btnNumber)], step));
        }
    }
    // Takes the clicked name off again; otherwise a later tap further along the row would find
    // this item first.
    if (takeTheBtn) takeTheBtn->gameObject()->name = kRunningName;
}

void ScrollSwipeController::WhichBtnClicked(Button* button) {
    if (button == nullptr) return;
    // The name marks the button so that the loop can find its place among its siblings. That place
    // is used as an index into pos, so the siblings must stand in the order of the row's items.
    button->gameObject()->name = kClickedName;
    const Transform* row = button->transform()->parent();
    if (row == nullptr) return;
    for (int i = 0; i < row->childCount(); ++i) {
        if (row->GetChild(i)->gameObject()->name != kClickedName) continue;
        btnNumber = i;
        takeTheBtn = button;
        time = 0.0f;
        runIt = true;
        // Before the first Update pos is empty, and the target stays where it was.
        if (i < static_cast<int>(pos.size())) scroll_pos = pos[static_cast<std::size_t>(i)];
        return;
    }
}

void ScrollSwipeController::StepBy(int items) {
    const int count = transform()->childCount();
    if (count < 2) return;
    // Counts from the target and not from the bar still easing after it, so quick presses add up:
    // with five items, two steps on from 0.25 give 0.75.
    const int target = std::clamp(CentredItem() + items, 0, count - 1);
    scroll_pos = static_cast<float>(target) / static_cast<float>(count - 1);
}

int ScrollSwipeController::CentredItem() const {
    const int count = transform()->childCount();
    if (count < 2) return 0;
    // Reverses the spacing used for pos: with five items a target of 0.6 gives 2.4, so item 2. The
    // clamp holds a target beyond either end to the row.
    return std::clamp(static_cast<int>(std::lround(scroll_pos * (count - 1))), 0, count - 1);
}

}  // namespace game
