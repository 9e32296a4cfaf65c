#include "content/scenes/world/praise_builder.h"

#include <string>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/feedback/user_appreciation.h"
#include "game/util/despawn_to_pool.h"

using namespace engine;
using namespace game;

namespace {

// Soft party colours that stand apart from the ball palette's saturated ones.
const Color kSparkleColours[] = {
    {1.00f, 0.82f, 0.40f, 1.0f},  // warm gold
    {1.00f, 0.62f, 0.78f, 1.0f},  // candy pink
    {0.62f, 0.90f, 0.78f, 1.0f},  // mint
    {0.78f, 0.66f, 1.00f, 1.0f},  // lilac
};
// A burst is over well inside a second, so it never hides the piece for long.
constexpr float kBurstLifetime = 0.7f;
constexpr float kBackToPoolAfter = 1.0f;
// Just above the balls, below the cup's path.
constexpr float kBurstHeight = 0.25f;

GameObject* Burst(SceneBuilder& scene, const std::string& name, Color colour, int count,
                  const char* pool) {
    GameObject* object = scene.Root(name, false);
    object->transform()->SetPosition(Vector3(0.0f, kBurstHeight, 0.0f));
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->loop = false;
    particles->duration = kBurstLifetime;
    particles->emissionRate = 0.0f;
    particles->bursts.push_back(ParticleSystem::Burst{0.0f, count});
    particles->startLifetime = kBurstLifetime;
    particles->startSpeed = 1.2f;
    particles->startSize = 0.06f;
    particles->endSizeScale = 0.3f;
    particles->startColor = colour;
    particles->endColor = Color(colour.r, colour.g, colour.b, 0.0f);
    particles->gravityModifier = 0.6f;
    particles->shape = ParticleSystem::Shape::Sphere;
    particles->shapeRadius = 0.05f;
    auto* despawn = object->AddComponent<DespawnToPool>();
    despawn->_Time = kBackToPoolAfter;
    despawn->_PoolName = pool;
    return object;
}

AppreciationReq Entry(float share, GameObject* effect) { return AppreciationReq{share, effect}; }

}  // namespace

void PraiseBuilder::Build(SceneBuilder& scene, const char* effectsPool) {
    GameObject* small = Burst(scene, "PraiseSparkle", kSparkleColours[2], 18, effectsPool);
    GameObject* medium = Burst(scene, "PraiseBurst", kSparkleColours[1], 30, effectsPool);
    GameObject* big = Burst(scene, "PraiseFireworks", kSparkleColours[0], 48, effectsPool);
    GameObject* lilac = Burst(scene, "PraiseLilac", kSparkleColours[3], 30, effectsPool);

    auto* praise = scene.Root("UserAppreciation")->AddComponent<UserAppreciation>();
    praise->_PoolName = effectsPool;
    praise->_PouringComplete = Entry(0.9f, big);
    praise->_AreaCompletionParticles = {Entry(0.5f, small), Entry(0.8f, medium), Entry(1.0f, big)};
    praise->_MeltingParticles = {Entry(0.3f, small), Entry(0.6f, lilac), Entry(0.9f, big)};
    praise->_CleaningParticles = {Entry(0.4f, small), Entry(0.8f, medium)};
    // The middle of the piece: effects land over the mould, never off it.
    praise->_XRange = MinMaxFloat(-0.6f, 0.6f);
    praise->_ZRange = MinMaxFloat(-0.6f, 0.6f);
}
