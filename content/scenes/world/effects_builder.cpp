#include "content/scenes/world/effects_builder.h"

#include <string>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/level_flow/game_manager.h"

using namespace engine;
using namespace game;

namespace {

GameObject* ParticleObject(SceneBuilder& scene, const std::string& name, Color color,
                           bool active = false) {
    GameObject* object = scene.Root(name, active);
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->startColor = color;
    particles->loop = false;
    return object;
}

}  // namespace

EffectsBuilder::Parts EffectsBuilder::Build(SceneBuilder& scene) {
    Parts effects;
    effects.feedback = ParticleObject(scene, "FeedbackParticles", Color::white(), true);
    effects.feedback->GetComponent<ParticleSystem>()->playOnAwake = false;
    effects.levelFinish = ParticleObject(scene, "LevelFinishParticles", Color::yellow());
    effects.matching = ParticleObject(scene, "MatchingParticles", Color::green());
    effects.shop = ParticleObject(scene, "ShopParticles", Color::magenta());
    effects.levelUnlock = ParticleObject(scene, "LevelUnlockParticle", Color::cyan());
    return effects;
}

void EffectsBuilder::Wire(const Parts& effects, GameManager& controller) {
    controller._FeedbackParticles = effects.feedback;
    controller._LevelFinishParticles = effects.levelFinish;
    controller._MatchingParticles = effects.matching;
    controller._ShopParticles = effects.shop;
    controller._LevelUnlockParticle = effects.levelUnlock;
}
