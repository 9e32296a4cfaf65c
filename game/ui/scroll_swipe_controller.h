#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Button;
class GameObject;
class Scrollbar;
}  // namespace engine

namespace game {

// A horizontal scroller that snaps to its items (its own children) and
// magnifies the one in the middle, with one image per item in a row
// beside it. It drives the scroll view through its scrollbar: a drag moves
// the bar, and once the finger lifts the bar eases to the nearest item. A
// tapped item is brought to the middle; the arrow keys and the mouse wheel
// step from item to item.
class ScrollSwipeController : public engine::MonoBehaviour {
public:
    engine::Vector3 normalScale = engine::Vector3::one();
    engine::Vector3 magnifiedScale = engine::Vector3::one();
    engine::Ref<engine::GameObject> scrollbar;
    engine::Ref<engine::GameObject> imageContent;
    engine::Ref<engine::Scrollbar> _ScrollBar;
    float scroll_pos = 0.0f;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0.0f;
    engine::Ref<engine::Button> takeTheBtn;
    int btnNumber = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Bound to each item's click.
    void WhichBtnClicked(engine::Button* button);
    void OnSaveFileLoaded();
    // Moves the target `items` items on (back when negative), within the row.
    void StepBy(int items);
    // The item nearest the target.
    int CentredItem() const;

private:
    void JumpStep(float distance);
    void Snap(float distance);
    void Magnify(float distance);
    void ReadKeys();
};

}  // namespace game
