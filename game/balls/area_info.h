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

namespace game {

class BallHelper;
class GameManager;

// One fillable part of the carved piece: a trigger that counts the balls
// falling into it, keeps apart those of its own colour, tells the level
// controller when it is nearly full, hands back balls once it is complete,
// wakes up its frozen balls when a new one arrives, and releases the
// area-completion celebrations as the right balls pile up.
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

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Initialize();
    void DisableKinematics();
    void DisableRigidbodies();
    // True when the area had counted the ball; it is then no longer listed.
    bool RemoveBall(engine::Transform* ball);
    void RemoveDisabledBalls();
    void OnLevelReset();

private:
    void CountBall(engine::Transform* ball, BallHelper& helper, engine::Collider& entering);
    void WakeUpFrozenBalls();
    bool CheckColour(engine::Transform* ball, const BallHelper& helper);
    void ShowUndoWarning() const;
    void AcceptBall(engine::Transform* ball, BallHelper& helper, engine::Collider& entering);
    void ReleaseCompletionEffect();
    float CompletionPercentage() const;
};

}  // namespace game
