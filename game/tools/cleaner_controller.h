#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Collider;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The cleaning tool: dragged like the melt tool, it sweeps away every ball it
// meets while dragged, at the first contact, and announces each one (the
// level controller counts them for the cleaning progress). Its fan spins up while dragged and runs
// down after; its spray, tinted by the last ball swept, stays on a moment after the last one.
class CleanerController : public engine::MonoBehaviour,
                          public engine::SceneSingleton<CleanerController> {
public:
    float _SlowSpeed = 0.5f;
    engine::Ref<engine::Transform> _Fan;
    // Degrees per second, and per second squared.
    float _RotatingSpeed = 720.0f;
    float _Accel = 1440.0f;
    float _Deaccel = 720.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> _Particles;
    engine::Vector3 startPos;

    // Seconds a swept ball stays listed (and keeps the effects wanted).
    static constexpr float kListedTime = 0.4f;

    // Raised once for every ball swept away.
    engine::Event<> OnBallCleaned;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void OnTouchDown(engine::Vector3 pos);
    void OnTouchDrag(engine::Vector3 pos);
    void OnTouchUp(engine::Vector3 pos);

    void OnLevelReset();
    void ChangeColor(engine::Color col);
    engine::Routine RemoveBall(engine::Ref<engine::Transform> ball);
    void CompleteCleanInstructionTutorial();

    bool dragging() const { return _Dragging; }
    float rotationSpeed() const { return internalRotSpeed; }
    const std::vector<engine::Ref<engine::Transform>>& sweptBalls() const { return _Balls; }

private:
    engine::Vector3 TouchOnGround(engine::Vector3 pos) const;
    void SpinFan();
    void ReportFan(bool wasTurning);
    void UpdateEffects();

    float internalRotSpeed = 0.0f;
    bool _Dragging = false;
    std::vector<engine::Ref<engine::Transform>> _Balls;
    float lastParticleActive = 0.0f;
    float particleEndDelay = 0.8f;
    bool vib = false;
    engine::Ref<engine::Camera> camera;
    engine::Vector3 startTouchPos;
    engine::Vector3 startTransformPos;
};

}  // namespace game
