#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/util/appreciation_req.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class BallHelper;

// One fillable part of the carved piece: a trigger that counts the balls
// falling into it, keeps apart those of its own colour, hands back balls once
// it is complete, wakes up its frozen balls when a new one arrives, and
// releases the area-completion celebrations as the right balls pile up. It
// knows nothing of the level around it: what it counts goes up as events,
// which the level controller subscribes to when it populates the level.
class AreaInfo : public engine::MonoBehaviour {
public:
    // Configured per level.
    engine::Color _AreaColorCode = engine::Color::white();
    int _BallCapacity = 0;

    engine::Color _BallColorInArea = engine::Color::white();
    bool _IsCompleted = false;
    int _BallCount = 0;
    // Every counted ball in arrival order; balls that left the play (returned,
    // destroyed) stay listed until the next counting step clears them.
    std::vector<engine::Ref<engine::Transform>> _BallsInArea;
    std::vector<engine::Ref<engine::Transform>> _CorrectBallsInArea;
    // Celebrations still to come, lowest threshold first.
    std::vector<AppreciationReq> _AppreciationParticles;
    bool _Frozen = false;

    // Handed over by the level controller at Initialize: the share of the
    // capacity above which the area counts as filled, and free play, where
    // every ball is the right one for the celebrations.
    float completionShare = 0.95f;
    bool freePlay = false;

    // A ball was counted: the area, and whether the ball is of its colour.
    // The lists already hold the ball.
    engine::Event<AreaInfo*, bool> OnBallCounted;
    // The count passed the completion share; raised again for every further
    // ball above it.
    engine::Event<AreaInfo*> OnFilled;
    // A complete area refused a ball; the counts did not change.
    engine::Event<AreaInfo*, engine::Transform*> OnBallRejected;
    // A level reset hands a counted ball back to whoever stocks the balls.
    engine::Event<engine::Transform*> OnBallHandedBack;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Initialize();
    // The level controller's set-up: its completion share and mode, then a
    // fresh count.
    void Initialize(float share, bool isFreePlay);
    void DisableKinematics();
    void DisableRigidbodies();
    // True when the area had counted the ball; it is then no longer listed.
    bool RemoveBall(engine::Transform* ball);
    void RemoveDisabledBalls();
    // In the melt and clean stages (`destroyBalls`) the counted balls are
    // destroyed where they lie, shown or not; otherwise they are handed back.
    // Either way the count and the celebrations start again.
    void OnLevelReset(bool destroyBalls);
    // Shows the next celebration once the area's share of right balls (every
    // ball in free play) reaches its threshold: at most one per call, and
    // none for the last area that still has celebrations pending.
    void ReleaseCompletionEffect(bool isLastArea);

private:
    void CountBall(engine::Transform* ball, BallHelper& helper, engine::Collider& entering);
    void WakeUpFrozenBalls();
    bool CheckColour(engine::Transform* ball, const BallHelper& helper);
    void AcceptBall(engine::Transform* ball, BallHelper& helper, engine::Collider& entering);
};

}  // namespace game
