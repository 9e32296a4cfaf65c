#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/live_list.h"

namespace engine {

// Sparks, puffs and glitter: particles born at the transform, simulated on
// the CPU in game time (so a run with fixed frames always gives the same
// particles) and drawn as soft round camera-facing billboards, alpha
// blended. The system plays when its object becomes active (if playOnAwake,
// which is read on the first frame after that, so code building an effect
// can still turn it off right after AddComponent) and stops and clears when
// the object or the component is switched off.
// Particles live in world space: moving the emitter leaves a trail.
class ParticleSystem : public Behaviour {
public:
    enum class Shape { Point, Sphere, Cone };

    struct Burst {
        float time = 0.0f;  // seconds into each cycle
        int count = 10;
    };

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Length of one emission cycle; with loop it starts over.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 3.0f;
    float startSize = 0.2f;
    // Alpha is honoured: 0.5 gives half-transparent particles.
    Color startColor = Color::white();
    // Colour a particle fades towards over its life (multiplied in).
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // Size at the end of life as a fraction of the start size.
    float endSizeScale = 1.0f;
    // 1 is world gravity (-9.81 along Y).
    float gravityModifier = 0.0f;
    // Particles per second while emitting.
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    int maxParticles = 1000;
    Shape shape = Shape::Cone;
    // Cone half-angle in degrees, about the transform's up axis.
    float shapeAngle = 25.0f;
    // Spawn radius for Sphere and Cone.
    float shapeRadius = 0.0f;
    // Same seed, same particles.
    std::uint32_t randomSeed = 12345u;

    void Play();
    // Stops emitting; particles already out live their lives unless clear.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances by dt seconds as a frame would.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    static const std::vector<ParticleSystem*>& all();
    // Engine: advances every live system by the frame's delta time.
    static void UpdateAll(float dt);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    void EmitOne();
    void EmitDue(float from, float to);
    float NextRandom();
    Vector3 RandomDirection();

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float emissionDebt_ = 0.0f;
    std::uint32_t randomState_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
    std::size_t registryIndex_ = 0;
    using Registry = LiveList<ParticleSystem, &ParticleSystem::registryIndex_>;
};

}  // namespace engine
