#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/ui/appreciation_req.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

using namespace engine;

class BallHelper;
class GameManager;

// One fillable part of the carved piece: a trigger that counts the balls
// falling into it, keeps apart those of its own colour, tells the level
// controller when it is nearly full, hands back balls once it is complete,
// wakes up its frozen balls when a new one arrives, and releases the
// area-completion celebrations as the right balls pile up.
class AreaInfo : public MonoBehaviour {
public:
    // Configured per level.
    Color _AreaColorCode = Color::white();
    int _BallCapacity = 0;

    Color _BallColorInArea = Color::white();
    bool _IsCompleted = false;
    int _BallCount = 0;
    // Every counted ball in arrival order; balls that left the play (returned,
    // destroyed) stay listed until the next counting step clears them.
    std::vector<Ref<Transform>> _BallsInArea;
    std::vector<Ref<Transform>> _CorrectBallsInArea;
    // Celebrations still to come, lowest threshold first.
    std::vector<AppreciationReq> _AppreciationParticles;
    bool _Frozen = false;

    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    void Initialize();
    void DisableKinematics();
    void DisableRigidbodies();
    // True when the area had counted the ball; it is then no longer listed.
    bool RemoveBall(Transform* ball);
    void RemoveDisabledBalls();
    void OnLevelReset();

private:
    void CountBall(Transform* ball, BallHelper& helper, Collider& entering);
    void WakeUpFrozenBalls();
    bool CheckColour(Transform* ball, const BallHelper& helper);
    void ShowUndoWarning() const;
    void AcceptBall(Transform* ball, BallHelper& helper, Collider& entering);
    void ReleaseCompletionEffect();
    float CompletionPercentage() const;
};
