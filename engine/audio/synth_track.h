#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Loudness over one note: a linear rise over `attack` seconds, then an
// exponential fall towards `sustain` with time constant `decay` (0 holds the
// peak), and a linear fade to silence over the last `release` seconds, so a
// note never ends with a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.01f;

    float At(float seconds, float duration) const;
};

// One synthesised note. A sweep glides exponentially from `frequency` to
// `endFrequency` (0 keeps the pitch); the low-pass cutoff glides likewise from
// `lowPassStart` to `lowPassEnd` (0 leaves the note unfiltered), which turns
// noise into whooshes and softens square waves.
struct Note {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;
    float duration = 0.2f;
    float amplitude = 0.5f;
    Envelope envelope;
    float lowPassStart = 0.0f;
    float lowPassEnd = 0.0f;
};

// A mono sound under construction: notes, chords and other tracks are mixed
// into a fixed length of samples, then turned into a clip. Noise comes from
// the track's own seeded generator, so the same calls give the same sound
// and never disturb the game's Random.
class SynthTrack {
public:
    explicit SynthTrack(float seconds, int frequency = 44100, std::uint32_t noiseSeed = 1);

    int frequency() const { return frequency_; }
    float length() const;
    const std::vector<float>& samples() const { return samples_; }

    // Adds a note starting at `start` seconds. What runs past the end is cut,
    // or, with `wrap`, laid over the start (for seamless loops).
    void AddNote(const Note& note, float start = 0.0f, bool wrap = false);
    // The notes of a chord share `note.amplitude` equally.
    void AddChord(const std::vector<float>& frequencies, const Note& note, float start = 0.0f,
                  bool wrap = false);
    // The notes one after another, `spacing` seconds apart.
    void AddArpeggio(const std::vector<float>& frequencies, float spacing, const Note& note,
                     float start = 0.0f, bool wrap = false);
    // Both tracks must have the same frequency.
    void Mix(const SynthTrack& other, float start = 0.0f, float gain = 1.0f, bool wrap = false);
    // Scales the loudest sample to `peak` (a silent track stays silent).
    void Normalize(float peak = 0.9f);

    std::shared_ptr<AudioClip> ToClip(std::string name) const;

    // Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
    static float NoteFrequency(int midiNote);
    // A clip of a single note, as long as the note.
    static std::shared_ptr<AudioClip> NoteClip(std::string name, const Note& note,
                                               int frequency = 44100);

private:
    float NextNoise();
    void Add(std::size_t index, float value, bool wrap);

    std::vector<float> samples_;
    int frequency_;
    std::uint32_t noiseState_;
};

}  // namespace engine
