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
// object stands where balls land, at their height, and is what the drag
// moves and the throw aims at. The cup's mesh, which the level controller
// tilts between the two angles and which holds a few balls of the chosen
// colour and shape, floats above that spot on the camera's line of sight
// through it: under the tilted perspective view the cup is seen exactly over
// where its balls land. The drag keeps the finger's offset to the cup and is
// bounded softly by the screen component's bounds: a step past a bound goes
// past it once, and the next step puts the cup back on it.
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
    // How high above the landing spot the cup's mesh floats, measured along
    // the vertical; the mesh slides towards the camera with its height.
    float _SightHeight = 0.0f;
    // Set by the level controller while a finger holds another object (the
    // colour wheel): a touch then never starts a drag.
    bool inputOnAnObject = false;

    // Raised every frame the cup is dragged: the level controller decides
    // whether a shot is due.
    engine::Event<> OnPourHeld;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // After the camera has moved for the frame.
    void LateUpdate() override;

    void OnTouchDown(engine::Vector3 pos);
    void OnTouchUp(engine::Vector3 pos);
    void OnTouchDrag(engine::Vector3 pos);
    void OnTouch(engine::Vector3 pos);

    // Shows the cup content of `fillItem`; without one the content stays.
    void ChangeDropItem(const engine::GameObject* fillItem);
    // The decorative balls and the cup's sprite in `colour`.
    void UpdateVisual(engine::Color colour);
    void OnLevelReset();

    // Where, relative to the landing spot `spot`, a point `height` above it
    // must be to be seen from `eye` exactly over the spot.
    static engine::Vector3 InSight(engine::Vector3 spot, engine::Vector3 eye, float height);

private:
    void CollectFakeBalls();
    void KeepMeshInSight();
    // Where the finger at `pos` points at the cup's height below the camera.
    engine::Vector3 FingerWorldPoint(engine::Vector3 pos) const;
};

}  // namespace game
