#pragma once

#include <vector>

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

using namespace engine;

// The drop cup: the finger drags it over the piece while it pours. Its
// object stands at the height where balls land; the cup's mesh, which the
// level controller tilts between the two angles, holds a few balls of the
// chosen colour and shape. The drag keeps the finger's offset to the cup
// and is bounded softly by the screen component's bounds: a step past a
// bound goes past it once, and the next step puts the cup back on it.
class TargetController : public MonoBehaviour {
public:
    Ref<Text> _BallPercent;
    Ref<MeshRenderer> _MeshRenderer;
    Vector3 _NormalAngle;
    Vector3 _DroppingAngle;
    Ref<Transform> _FillItemParent;
    std::vector<Ref<MeshRenderer>> _FakeBalls;
    std::vector<FillItemInCup> _FillItemsInCup;
    Ref<GameObject> _LastItemsInCup;
    bool _Move = false;
    bool _Dragging = false;
    Vector3 startingPos;
    Vector3 offset;
    Ref<Camera> cam;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTouchDown(Vector3 pos);
    void OnTouchUp(Vector3 pos);
    void OnTouchDrag(Vector3 pos);
    void OnTouch(Vector3 pos);

    // Shows the cup content of `fillItem`; without one the content stays.
    void ChangeDropItem(const GameObject* fillItem);
    // The decorative balls and the cup's sprite in `colour`.
    void UpdateVisual(Color colour);
    void OnLevelReset();

private:
    void CollectFakeBalls();
    // Where the finger at `pos` points at the cup's height below the camera.
    Vector3 FingerWorldPoint(Vector3 pos) const;
};
