#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/animation_driver.h"
#include "engine/render/live_list.h"

namespace engine {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Rate times time lands a hair under a whole number in floats; this much
// slack makes 10 a second for a second give 10.
constexpr float kEmissionSlack = 1e-4f;

}  // namespace

void ParticleSystem::Play() {
    autoPlayPending_ = false;
    if (!playing_) {
        // Seeded on first use, so a seed set right after Play still counts.
        randomState_ = 0;
        cycleTime_ = 0.0f;
        emissionDebt_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play();
    }
    if (dt < 0.0f) dt = 0.0f;
    const Vector3 gravity(0.0f, kGravity * gravityModifier, 0.0f);
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        const float t = Mathf::Clamp01(particle.age / particle.lifetime);
        particle.color = Color::Lerp(startColor, startColor * endColor, t);
        particle.size = startSize * Mathf::Lerp(1.0f, endSizeScale, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float from = cycleTime_;
        const float to = cycleTime_ + dt;
        EmitDue(from, std::min(to, duration));
        if (to >= duration) {
            if (loop && duration > 0.0f) {
                // Whole cycles a very long frame skipped emit nothing more.
                const float wrapped = std::fmod(to - duration, duration);
                EmitDue(0.0f, wrapped);
                cycleTime_ = wrapped;
            } else {
                cycleTime_ = duration;
                emitting_ = false;
            }
        } else {
            cycleTime_ = to;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitDue(float from, float to) {
    if (to <= from) return;
    for (const Burst& burst : bursts) {
        if (burst.time >= from && burst.time < to) Emit(burst.count);
    }
    emissionDebt_ += std::max(0.0f, emissionRate) * (to - from);
    const int due = static_cast<int>(std::floor(emissionDebt_ + kEmissionSlack));
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::EmitOne() {
    if (particleCount() >= maxParticles) return;
    const Transform* t = transform();
    const Vector3 direction = RandomDirection();
    const Vector3 offset =
        shape == Shape::Point ? Vector3::zero() : direction * (shapeRadius * NextRandom());
    Particle particle;
    particle.position = t->position() + t->rotation() * offset;
    particle.velocity = t->rotation() * direction * startSpeed;
    particle.color = startColor;
    particle.size = startSize;
    particle.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(particle);
}

float ParticleSystem::NextRandom() {
    if (randomState_ == 0) randomState_ = randomSeed != 0 ? randomSeed : 0x9E3779B9u;
    // xorshift32: the system's own stream, so effects never disturb the
    // game's Random sequence.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection() {
    if (shape == Shape::Point) return Vector3::up();
    if (shape == Shape::Sphere) {
        const float y = NextRandom() * 2.0f - 1.0f;
        const float angle = NextRandom() * 2.0f * 3.14159265358979f;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        return {ring * std::cos(angle), y, ring * std::sin(angle)};
    }
    // Uniform over the cap of the cone around +Y.
    const float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * kDegreesToRadians);
    const float y = 1.0f - NextRandom() * (1.0f - cosMax);
    const float angle = NextRandom() * 2.0f * 3.14159265358979f;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry::items(); }

void ParticleSystem::UpdateAll(float dt) {
    for (ParticleSystem* system : Registry::items()) system->Simulate(dt);
}

void ParticleSystem::OnEngineEnable() {
    AnimationDriver::Install();
    Registry::Add(this);
    autoPlayPending_ = true;
}

void ParticleSystem::OnEngineDisable() {
    Registry::Remove(this);
    autoPlayPending_ = false;
    Stop(true);
}

}  // namespace engine
