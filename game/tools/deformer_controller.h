#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Collider;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The melt tool: dragged over the filled piece with one finger, it moves half
// as far as the finger inside the play rectangle; the balls it passes over
// while dragged sink and splat (it tells each one as it enters and leaves). Its
// glow follows the colour most of the balls under it have; the steam shows
// while there are balls under it to melt.
class DeformerController : public engine::MonoBehaviour,
                           public engine::SceneSingleton<DeformerController> {
public:
    // The balls of one palette colour under the tool.
    struct ColorBalls {
        engine::Color col;
        std::vector<engine::Ref<engine::Transform>> _Balls;
    };

    float _SlowSpeed = 0.5f;
    bool _Dragging = false;
    // Shown whenever the tool is dragged, tinted by the majority colour.
    std::vector<engine::Ref<engine::ParticleSystem>> _Particles;
    // Shown while the tool is dragged over balls still to melt.
    std::vector<engine::Ref<engine::ParticleSystem>> _MeltParticles;
    // The visible meshes of the balls inside the tool.
    std::vector<engine::Ref<engine::Transform>> _Balls;
    std::vector<ColorBalls> _ColorBalls;
    engine::Vector3 startPos;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void OnTouchDown(engine::Vector3 pos);
    void OnTouchDrag(engine::Vector3 pos);
    void OnTouchUp(engine::Vector3 pos);

    // A ball's mesh went out of sight as it melted.
    void RemoveBallFromList(engine::Transform* bl);
    void OnLevelReset();
    bool HasActiveBall() const;
    void CompleteMeltInstructionTutorial();

    // One group per colour of the level's palette (the level controller's
    // ball materials), in palette order.
    void SetPalette(const std::vector<std::shared_ptr<engine::Material>>& colorMats);
    void AddColorBall(engine::Transform* ball);
    void RemoveColorBall(engine::Transform* ball);
    void RemoveDisabledBalls();
    void SetMajorityColor();
    void ChangeColor(engine::Color col);

private:
    // The finger's point on the tool's ground plane.
    engine::Vector3 TouchOnGround(engine::Vector3 pos) const;
    // Tells the sound how briskly the dragged tool moves.
    void ReportWork();

    engine::Ref<engine::Camera> camera;
    engine::Vector3 startTouchPos;
    engine::Vector3 startTransformPos;
    engine::Vector3 lastFramePosition;
};

}  // namespace game
