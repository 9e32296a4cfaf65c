#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The program's one random stream (xorshift128), seeded by --seed so that a
// headless run repeats exactly.
class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };

    static void InitState(std::uint32_t seed);
    static State state();
    static void SetState(const State& state);

    // [min, max) for integers (min when max <= min), [min, max] for floats.
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0,
                          float saturationMax = 1, float valueMin = 0, float valueMax = 1);

private:
    static std::uint32_t Next();
};

}  // namespace engine
