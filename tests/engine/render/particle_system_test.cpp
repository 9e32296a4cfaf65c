#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "render_test_support.h"

using namespace engine;

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem* MakeSystem() {
        GameObject* object = GameObject::Create("Sparks");
        return object->AddComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, EmissionCountsOverDeterministicFrames) {
    struct Case {
        std::string name;
        float rate;
        float lifetime;
        float duration;
        bool loop;
        std::vector<ParticleSystem::Burst> bursts;
        int maxParticles;
        int frames;
        int alive;
    };
    const std::vector<Case> cases = {
        {"ten a second for a second", 10, 5, 5, true, {}, 1000, 60, 10},
        {"thirty a second for half a second", 30, 5, 5, true, {}, 1000, 30, 15},
        // Emitted this frame plus the 30 before it, each 1/60 s older.
        {"lifetime caps the crowd", 60, 0.51f, 5, true, {}, 1000, 120, 31},
        {"one-shot stops after its duration", 20, 10, 1, false, {}, 1000, 180, 20},
        {"looping keeps going", 20, 10, 1, true, {}, 1000, 180, 60},
        {"bursts at their times", 0, 10, 2, false, {{0, 5}, {1, 7}}, 1000, 90, 12},
        {"bursts again each loop", 0, 10, 1, true, {{0.5f, 4}}, 1000, 140, 8},
        {"maximum holds", 100, 10, 5, true, {}, 25, 60, 25},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        ParticleSystem* system = MakeSystem();
        system->emissionRate = c.rate;
        system->startLifetime = c.lifetime;
        system->duration = c.duration;
        system->loop = c.loop;
        system->bursts = c.bursts;
        system->maxParticles = c.maxParticles;
        PlayerLoop::RunFrames(c.frames);
        EXPECT_EQ(system->particleCount(), c.alive) << c.name;
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveAgeAndFadeTowardsTheEndColour) {
    ParticleSystem* system = MakeSystem();
    system->transform()->SetPosition({1, 2, 3});
    system->shape = ParticleSystem::Shape::Point;
    system->emissionRate = 0;
    system->startSpeed = 2;
    system->startLifetime = 2;
    system->startColor = Color(1, 0.5f, 0, 0.8f);
    system->endColor = Color(1, 1, 1, 0);
    system->endSizeScale = 0.0f;
    system->startSize = 0.4f;
    system->Emit(1);
    system->Simulate(1.0f);
    ASSERT_EQ(system->particleCount(), 1);
    const ParticleSystem::Particle& p = system->particles()[0];
    EXPECT_LT(Vector3::Distance(p.position, {1, 4, 3}), 1e-4f);
    EXPECT_NEAR(p.color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 0.2f, 1e-4f);
    system->Simulate(1.01f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsDown) {
    ParticleSystem* system = MakeSystem();
    system->shape = ParticleSystem::Shape::Point;
    system->startSpeed = 0;
    system->gravityModifier = 1;
    system->Emit(1);
    for (int i = 0; i < 10; ++i) system->Simulate(0.1f);
    EXPECT_LT(system->particles()[0].position.y, -4.0f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesWithoutTouchingTheGameRandom) {
    auto run = [this](std::uint32_t seed) {
        Runtime::Reset();
        Random::InitState(7);
        ParticleSystem* system = MakeSystem();
        system->shape = ParticleSystem::Shape::Sphere;
        system->shapeRadius = 1.0f;
        system->randomSeed = seed;
        PlayerLoop::RunFrames(30);
        return std::make_pair(system->particles(), Random::value());
    };
    const auto [first, randomAfterFirst] = run(99);
    const auto [second, randomAfterSecond] = run(99);
    const auto [other, randomAfterOther] = run(100);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position);
    }
    EXPECT_NE(first[0].position, other[0].position);
    Random::InitState(7);
    const float untouched = Random::value();
    EXPECT_EQ(randomAfterFirst, untouched);
    EXPECT_EQ(randomAfterOther, untouched);
}

TEST_F(ParticleSystemTest, ConeDirectionsStayInsideTheCone) {
    ParticleSystem* system = MakeSystem();
    system->transform()->SetEulerAngles({90, 0, 0});
    system->shapeAngle = 20;
    system->Emit(200);
    const Vector3 axis = system->transform()->up();
    for (const auto& p : system->particles()) {
        EXPECT_LE(Vector3::Angle(p.velocity, axis), 20.01f);
    }
}

TEST_F(ParticleSystemTest, PlaysAndStopsWithItsObject) {
    ParticleSystem* system = MakeSystem();
    PlayerLoop::RunFrames(30);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_GT(system->particleCount(), 0);

    system->gameObject()->SetActive(false);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 0);
    PlayerLoop::RunFrames(30);
    EXPECT_EQ(system->particleCount(), 0);

    // Back on: a fresh cycle, ten a second.
    system->gameObject()->SetActive(true);
    PlayerLoop::RunFrames(30);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 5);

    system->SetEnabled(false);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutTheirLives) {
    ParticleSystem* system = MakeSystem();
    system->playOnAwake = false;
    system->startLifetime = 1.0f;
    PlayerLoop::RunFrames(5);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    PlayerLoop::RunFrames(30);
    const int out = system->particleCount();
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(system->particleCount(), out);
    PlayerLoop::RunFrames(60);
    EXPECT_EQ(system->particleCount(), 0);
    system->Play();
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
}

}  // namespace
