#include "engine/audio/synth_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/debug.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Shortest fade-out of any note: long enough that it never clicks.
constexpr float kMinimumRelease = 0.002f;

float Glide(float from, float to, float t) {
    if (to <= 0.0f || from <= 0.0f) return from;
    return from * std::pow(to / from, t);
}

float Wave(Waveform waveform, float phase, float noise) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
        case Waveform::Noise:
            return noise;
    }
    return 0.0f;
}

// One-pole low-pass: the weight of the new sample for a cutoff in Hz.
float LowPassWeight(float cutoff, int frequency) {
    const float rc = 1.0f / (kTwoPi * cutoff);
    const float dt = 1.0f / static_cast<float>(frequency);
    return dt / (rc + dt);
}

}  // namespace

float Envelope::At(float seconds, float duration) const {
    if (seconds < 0.0f || seconds > duration) return 0.0f;
    float level = 1.0f;
    if (attack > 0.0f && seconds < attack) {
        level = seconds / attack;
    } else if (decay > 0.0f) {
        level = sustain + (1.0f - sustain) * std::exp(-(seconds - attack) / decay);
    }
    const float fade = std::max(release, kMinimumRelease);
    const float left = duration - seconds;
    if (left < fade) level *= left / fade;
    return level;
}

SynthTrack::SynthTrack(float seconds, int frequency, std::uint32_t noiseSeed)
    : samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(frequency)),
               0.0f),
      frequency_(frequency),
      noiseState_(noiseSeed != 0 ? noiseSeed : 1) {}

float SynthTrack::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(frequency_);
}

float SynthTrack::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void SynthTrack::Add(std::size_t index, float value, bool wrap) {
    if (samples_.empty()) return;
    if (index >= samples_.size()) {
        if (!wrap) return;
        index %= samples_.size();
    }
    samples_[index] += value;
}

void SynthTrack::AddNote(const Note& note, float start, bool wrap) {
    const auto count = static_cast<std::size_t>(std::max(0.0f, note.duration) * frequency_);
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * frequency_);
    const bool filtered = note.lowPassStart > 0.0f;
    float phase = 0.0f;
    float smoothed = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float seconds = static_cast<float>(i) / static_cast<float>(frequency_);
        const float t = static_cast<float>(i) / static_cast<float>(count);
        float value =
            Wave(note.waveform, phase, note.waveform == Waveform::Noise ? NextNoise() : 0.0f);
        if (filtered) {
            const float cutoff = Glide(note.lowPassStart, note.lowPassEnd, t);
            smoothed += LowPassWeight(cutoff, frequency_) * (value - smoothed);
            value = smoothed;
        }
        Add(first + i, value * note.amplitude * note.envelope.At(seconds, note.duration), wrap);
        phase += Glide(note.frequency, note.endFrequency, t) / static_cast<float>(frequency_);
        phase -= std::floor(phase);
    }
}

void SynthTrack::AddChord(const std::vector<float>& frequencies, const Note& note, float start,
                          bool wrap) {
    if (frequencies.empty()) return;
    Note voice = note;
    voice.amplitude = note.amplitude / static_cast<float>(frequencies.size());
    for (float frequency : frequencies) {
        voice.frequency = frequency;
        AddNote(voice, start, wrap);
    }
}

void SynthTrack::AddArpeggio(const std::vector<float>& frequencies, float spacing, const Note& note,
                             float start, bool wrap) {
    Note voice = note;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        voice.frequency = frequencies[i];
        AddNote(voice, start + spacing * static_cast<float>(i), wrap);
    }
}

void SynthTrack::Mix(const SynthTrack& other, float start, float gain, bool wrap) {
    if (other.frequency_ != frequency_) {
        Debug::LogError("SynthTrack::Mix: tracks of " + std::to_string(other.frequency_) + " and " +
                        std::to_string(frequency_) + " Hz do not mix");
        return;
    }
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * frequency_);
    for (std::size_t i = 0; i < other.samples_.size(); ++i)
        Add(first + i, other.samples_[i] * gain, wrap);
}

void SynthTrack::Normalize(float peak) {
    float loudest = 0.0f;
    for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& sample : samples_) sample *= scale;
}

std::shared_ptr<AudioClip> SynthTrack::ToClip(std::string name) const {
    return AudioClip::Create(std::move(name), samples_, 1, frequency_);
}

float SynthTrack::NoteFrequency(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::shared_ptr<AudioClip> SynthTrack::NoteClip(std::string name, const Note& note, int frequency) {
    SynthTrack track(note.duration, frequency);
    track.AddNote(note);
    return track.ToClip(std::move(name));
}

}  // namespace engine
