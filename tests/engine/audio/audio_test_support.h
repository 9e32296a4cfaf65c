#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_track.h"
#include "engine/core/debug.h"
#include "tests/support/log_capture.h"

using namespace engine;

inline std::shared_ptr<AudioClip> SineClip(float seconds, float frequency = 440.0f,
                                           float amplitude = 0.5f) {
    Note tone;
    tone.frequency = frequency;
    tone.duration = seconds;
    tone.amplitude = amplitude;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return SynthTrack::NoteClip("sine", tone);
}

inline float Rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float sample : samples) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Sign changes per second of one channel of interleaved samples: twice the
// frequency of a pure tone.
inline float CrossingsPerSecond(std::span<const float> interleaved, int channels, int channel,
                                int frequency) {
    int crossings = 0;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    for (std::size_t i = 1; i < frames; ++i) {
        const float before = interleaved[(i - 1) * channels + channel];
        const float now = interleaved[i * channels + channel];
        if ((before < 0.0f) != (now < 0.0f)) ++crossings;
    }
    return static_cast<float>(crossings) * static_cast<float>(frequency) /
           static_cast<float>(frames);
}
