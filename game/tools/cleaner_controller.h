#pragma once

#include <vector>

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

using namespace engine;

// The cleaning tool: dragged like the melt tool, it sweeps away every ball it
// meets while dragged, at the first contact, and counts each one for the
// display's cleaning progress. Its fan spins up while dragged and runs down
// after; its spray, tinted by the last ball swept, stays on a moment after
// the last one.
class CleanerController : public MonoBehaviour, public SceneSingleton<CleanerController> {
public:
    float _SlowSpeed = 0.5f;
    Ref<Transform> _Fan;
    // Degrees per second, and per second squared.
    float _RotatingSpeed = 720.0f;
    float _Accel = 1440.0f;
    float _Deaccel = 720.0f;
    std::vector<Ref<ParticleSystem>> _Particles;
    Vector3 startPos;

    // Seconds a swept ball stays listed (and keeps the effects wanted).
    static constexpr float kListedTime = 0.4f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;

    void OnTouchDown(Vector3 pos);
    void OnTouchDrag(Vector3 pos);
    void OnTouchUp(Vector3 pos);

    void OnLevelReset();
    void ChangeColor(Color col);
    Routine RemoveBall(Ref<Transform> ball);
    void CompleteCleanInstructionTutorial();

    bool dragging() const { return _Dragging; }
    float rotationSpeed() const { return internalRotSpeed; }
    const std::vector<Ref<Transform>>& sweptBalls() const { return _Balls; }

private:
    Vector3 TouchOnGround(Vector3 pos) const;
    void SpinFan();
    void UpdateEffects();

    float internalRotSpeed = 0.0f;
    bool _Dragging = false;
    std::vector<Ref<Transform>> _Balls;
    float lastParticleActive = 0.0f;
    float particleEndDelay = 0.8f;
    bool vib = false;
    Ref<Camera> camera;
    Vector3 startTouchPos;
    Vector3 startTransformPos;
};
