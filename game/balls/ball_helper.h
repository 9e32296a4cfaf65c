#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

using namespace engine;

class AreaInfo;

// The unit of fill, on every ball. It remembers whether and where the ball
// was counted, sinks the ball and leaves its flat splat when the melt tool
// passes over it, picks up the coins it touches, and puts the ball back into
// its stock state when it returns to its pool, so the same object can be
// fired again.
class BallHelper : public MonoBehaviour {
public:
    // Configured on the ball template.
    Ref<MeshRenderer> _MainMesh;
    Vector3 _FinalChildScale{1.0f, 1.0f, 1.0f};
    float _MeltTime = 1.0f;

    // 0 when whole; reaches 1 (and may pass it for a frame) as the ball sinks.
    float _SunkPercentage = 0.0f;
    bool _IsInArea = false;
    Ref<AreaInfo> _DroppedArea;
    // Set before firing when the fall path is to hand the ball back.
    bool _DisableAfterLanding = false;
    Ref<Transform> _ChildSplat;
    Ref<Transform> _DetectionCollider;
    Vector3 _StartingChildScale{1.0f, 1.0f, 1.0f};
    Vector3 startScale;
    // Sinking under the melt tool this frame.
    bool _Update = false;
    // Where the ball was at its first melt contact; zero until then.
    Vector3 startPos;
    Vector3 newPos;
    float timeUsed = 0.0f;
    bool despawned = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // An area counted the ball.
    void BallIsInArea(AreaInfo* area);
    Routine DisableDetectionCollider();
    void EnableDetectionCollider();
    // The fall path sets the ball down: physics takes it over, sliding at
    // its height, and frees it 0.1 s later unless an area counted it.
    void Land();
    void ReturnToPool();
    void ResetValues();
    void ScaleSplat();

    // The colour of the main mesh's shared material (white without one).
    Color BallColor() const;

private:
    Routine ReleaseAfterLanding();
    void OnMeltToolEnter();
    void ShowSplat();
    void CollectCoin(Collider* coin);
    void HideMainMesh();
    void RestoreSplat();

    // The splat's place under the ball as built, to put it back there after
    // a melt left it in the world.
    Vector3 splatLocalPosition;
    Quaternion splatLocalRotation = Quaternion::identity();
};
