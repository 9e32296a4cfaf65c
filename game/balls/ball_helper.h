#pragma once

#include <limits>

#include "engine/core/event.h"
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

class SpawnPool;

namespace game {

class AreaInfo;

// The unit of fill, on every ball. It remembers whether and where the ball
// was counted, sinks the ball and leaves its flat splat while the melt tool
// passes over it, picks up the coins it touches, and puts the ball back into
// its stock state when it returns to its pool, so the same object can be
// fired again. What concerns the level goes up as events: the level
// controller and the melt tool listen.
class BallHelper : public engine::MonoBehaviour {
public:
    // Configured on the ball template.
    engine::Ref<engine::MeshRenderer> _MainMesh;
    engine::Vector3 _FinalChildScale{1.0f, 1.0f, 1.0f};
    float _MeltTime = 1.0f;
    // How far past the edge of its room a splat may still reach (world
    // units), hidden under what stands on the edge.
    float _SplatPastEdge = 0.0f;
    // The size of the paint spot the ball leaves on the piece against a
    // sphere's: what the shape covers of the floor.
    float _PaintSpotScale = 1.0f;

    // 0 when whole; reaches 1 (and may pass it for a frame) as the ball sinks.
    float _SunkPercentage = 0.0f;
    bool _IsInArea = false;
    engine::Ref<AreaInfo> _DroppedArea;
    // Set before firing when the fall path is to hand the ball back.
    bool _DisableAfterLanding = false;
    engine::Ref<engine::Transform> _ChildSplat;
    engine::Ref<engine::Transform> _DetectionCollider;
    engine::Vector3 _StartingChildScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 startScale;
    // Sinking under the melt tool this frame.
    bool _Update = false;
    // Where the ball was at its first melt contact; zero until then.
    engine::Vector3 startPos;
    engine::Vector3 newPos;
    float timeUsed = 0.0f;
    bool despawned = false;
    // The pool that spawned the ball; a ball placed in the scene has none and
    // stays parked where it is.
    engine::Ref<SpawnPool> _Pool;

    // A ball's splat was shown under the melt tool: the level controller
    // gives it the melt colour and the room it may spread in, and lists the
    // splats of counted balls.
    static inline engine::Event<BallHelper*, engine::Transform*> OnSplatShown;
    // The ball's own mesh went out of sight as it sank (every frame it stays
    // hidden while sinking): the melt tool stops counting it.
    static inline engine::Event<engine::Transform*> OnMainMeshHidden;
    // A coin was picked up at this world position.
    static inline engine::Event<engine::Vector3> OnCoinCollected;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The melt tool, while dragged, touches the ball and leaves it again.
    void OnMeltToolEnter();
    void OnMeltToolExit();

    // An area counted the ball.
    void BallIsInArea(engine::Ref<AreaInfo> area);
    engine::Routine DisableDetectionCollider();
    void EnableDetectionCollider();
    void ReturnToPool();
    void ResetValues();
    void ScaleSplat();
    // The clean stage began with the ball whole or still sinking: its melt
    // ends at once, the splat shown at its full spread and the ball parked
    // under the piece, so all that is left of it is what the cleaner sweeps.
    // Nothing happens to a ball out of play or already sunk.
    void MeltAtOnce();
    // How far from the ball's centre (world units) the splat now shown may
    // spread, before _SplatPastEdge; until this is said it spreads to
    // _FinalChildScale.
    void SetSplatRoom(float room);

    // The colour of the main mesh's shared material (white without one).
    engine::Color BallColor() const;

private:
    void ShowSplat();
    // The scale the splat spreads to: the configured one, but no further
    // than its room.
    engine::Vector3 SplatFinalScale() const;
    float SplatRadiusAt(float scale) const;
    void CollectCoin(engine::Collider* coin);
    void HideMainMesh();
    void RestoreSplat();

    // The splat's place under the ball as built, to put it back there after
    // a melt left it in the world.
    engine::Vector3 splatLocalPosition;
    engine::Quaternion splatLocalRotation = engine::Quaternion::identity();
    // How far the splat shown may reach from the ball's centre.
    float splatRoom = std::numeric_limits<float>::infinity();
};

}  // namespace game
