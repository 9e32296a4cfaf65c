#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/tools/fill_item_in_cup.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The drop cup: the finger drags it over the piece while it pours. Its
// object stands at the height where balls land; the cup's mesh, which the
// level controller tilts between the two angles, holds a few balls of the
// chosen colour and shape. The drag keeps the finger's offset to the cup
// and is bounded softly by the screen component's bounds: a step past a
// bound goes past it once, and the next step puts the cup back on it.
class TargetController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> _BallPercent;
    engine::Ref<engine::MeshRenderer> _MeshRenderer;
    engine::Vector3 _NormalAngle;
    engine::Vector3 _DroppingAngle;
    engine::Ref<engine::Transform> _FillItemParent;
    std::vector<engine::Ref<engine::MeshRenderer>> _FakeBalls;
    std::vector<FillItemInCup> _FillItemsInCup;
    engine::Ref<engine::GameObject> _LastItemsInCup;
    bool _Move = false;
    bool _Dragging = false;
    engine::Vector3 startingPos;
    engine::Vector3 offset;
    engine::Ref<engine::Camera> cam;
    // Set by the level controller while a finger holds another object (the
    // colour wheel): a touch then never starts a drag.
    bool inputOnAnObject = false;

    // Raised every frame the cup is dragged: the level controller decides
    // whether a shot is due.
    engine::Event<> OnPourHeld;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTouchDown(engine::Vector3 pos);
    void OnTouchUp(engine::Vector3 pos);
    void OnTouchDrag(engine::Vector3 pos);
    void OnTouch(engine::Vector3 pos);

    // Shows the cup content of `fillItem`; without one the content stays.
    void ChangeDropItem(const engine::GameObject* fillItem);
    // The decorative balls and the cup's sprite in `colour`.
    void UpdateVisual(engine::Color colour);
    void OnLevelReset();

private:
    void CollectFakeBalls();
    // Where the finger at `pos` points at the cup's height below the camera.
    engine::Vector3 FingerWorldPoint(engine::Vector3 pos) const;
};

}  // namespace game
