#pragma once

#include <cstdint>
#include <string>

// Where the audio-ad logo sits on screen or on a linked rectangle, in the
// audio-ad SDK's order.
enum class AudioLogoAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// How the simulated audio-ad network behaves; random choices come from the
// simulator's own generator seeded with `seed`. The built-in resource
// "AudioAdSimulation" sets it for the game; tests set their own.
struct AudioAdSimulation {
    static constexpr const char* kResourceType = "AudioAdSimulation";

    float initializeSeconds = 0.5f;
    float loadSeconds = 1.0f;
    float fillRate = 1.0f;    // chance that a load finds an ad, 0..1
    float adSeconds = 10.0f;  // length of one audio ad
    std::uint32_t seed = 1;

    template <class V>
    void Fields(V& v) {
        v("initializeSeconds", initializeSeconds);
        v("loadSeconds", loadSeconds);
        v("fillRate", fillRate);
        v("adSeconds", adSeconds);
        v("seed", seed);
    }
};

// One request the game made of the audio-ad SDK, kept for tests.
struct AudioAdCall {
    float time = 0.0f;
    std::string method;
    int unit = 0;  // 0 for calls on the SDK itself
};
