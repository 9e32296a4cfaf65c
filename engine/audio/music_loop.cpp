#include "engine/audio/music_loop.h"

#include <array>
#include <string>

#include "engine/audio/synth_track.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinorScale{0, 2, 3, 5, 7, 8, 10};
// Arpeggio patterns as indices into the chord's three notes plus the octave.
constexpr std::array<std::array<int, 4>, 4> kPatterns{{
    {0, 1, 2, 1},
    {0, 1, 2, 3},
    {2, 1, 0, 1},
    {0, 2, 1, 3},
}};
constexpr float kRestChance = 0.15f;

// The notes of the triad built on `degree` of the scale, as MIDI numbers.
std::array<int, 3> Triad(const MusicLoopStyle& style, int degree, int octaveShift) {
    const auto& scale = style.minor ? kMinorScale : kMajorScale;
    std::array<int, 3> notes{};
    for (int i = 0; i < 3; ++i) {
        const int step = degree + 2 * i;
        const int wrapped = ((step % 7) + 7) % 7;
        const int octave = (step - wrapped) / 7;
        notes[i] = style.rootNote + 12 * (octave + octaveShift) + scale[wrapped];
    }
    return notes;
}

std::vector<float> Frequencies(const std::array<int, 3>& notes) {
    std::vector<float> frequencies;
    for (int note : notes) frequencies.push_back(SynthTrack::NoteFrequency(note));
    return frequencies;
}

// A small seeded generator so a loop sounds the same on every run.
class PatternDice {
public:
    explicit PatternDice(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 10000u) / 10000.0f;
    }

private:
    std::uint32_t state_;
};

struct Timing {
    float beat;
    float bar;
};

void AddPad(SynthTrack& track, const MusicLoopStyle& style, const std::array<int, 3>& chord,
            float start, const Timing& timing) {
    Note pad;
    pad.waveform = Waveform::Triangle;
    pad.duration = timing.bar + 0.4f;
    pad.amplitude = style.padLevel;
    pad.envelope = {0.35f, 0.0f, 1.0f, 0.45f};
    pad.lowPassStart = 1400.0f;
    pad.lowPassEnd = 900.0f;
    track.AddChord(Frequencies(chord), pad, start, true);
}

void AddBass(SynthTrack& track, const MusicLoopStyle& style, int rootOfChord, float start,
             const Timing& timing) {
    Note bass;
    bass.frequency = SynthTrack::NoteFrequency(rootOfChord);
    bass.duration = timing.beat * 1.5f;
    bass.amplitude = style.bassLevel;
    bass.envelope = {0.01f, 0.5f, 0.3f, 0.12f};
    for (int beat = 0; beat < style.beatsPerBar; beat += 2)
        track.AddNote(bass, start + timing.beat * static_cast<float>(beat), true);
}

void AddArpeggio(SynthTrack& track, const MusicLoopStyle& style, const std::array<int, 3>& chord,
                 float start, const Timing& timing, PatternDice& dice) {
    const auto& pattern = kPatterns[static_cast<std::size_t>(dice.Next() * kPatterns.size())];
    Note pluck;
    pluck.duration = 0.45f;
    pluck.amplitude = style.arpeggioLevel;
    pluck.envelope = {0.005f, 0.22f, 0.0f, 0.05f};
    const int eighths = style.beatsPerBar * 2;
    for (int i = 0; i < eighths; ++i) {
        if (dice.Next() < kRestChance) continue;
        const int index = pattern[static_cast<std::size_t>(i) % pattern.size()];
        const int note = index < 3 ? chord[index] : chord[0] + 12;
        pluck.frequency = SynthTrack::NoteFrequency(note);
        track.AddNote(pluck, start + timing.beat * 0.5f * static_cast<float>(i), true);
    }
}

bool Usable(const MusicLoopStyle& style) {
    std::string problem;
    if (style.progression.empty()) problem = "no chords";
    if (style.beatsPerBar < 1 || style.beatsPerBar > 16) problem = "beats per bar outside 1..16";
    if (!(style.tempo >= 20.0f && style.tempo <= 300.0f)) problem = "tempo outside 20..300";
    if (style.passes < 1 || style.passes > 16) problem = "passes outside 1..16";
    if (problem.empty()) return true;
    Debug::LogError("MusicLoop: cannot generate a loop with " + problem);
    return false;
}

}  // namespace

float MusicLoop::LengthSeconds(const MusicLoopStyle& style) {
    const float bars = static_cast<float>(style.progression.size() * style.passes);
    return bars * static_cast<float>(style.beatsPerBar) * 60.0f / style.tempo;
}

std::shared_ptr<AudioClip> MusicLoop::Generate(const MusicLoopStyle& style, std::string name,
                                               int frequency) {
    if (!Usable(style)) return nullptr;
    const float beat = 60.0f / style.tempo;
    const Timing timing{beat, beat * static_cast<float>(style.beatsPerBar)};
    SynthTrack track(LengthSeconds(style), frequency);
    PatternDice dice(style.seed);
    const std::size_t bars = style.progression.size() * static_cast<std::size_t>(style.passes);
    for (std::size_t bar = 0; bar < bars; ++bar) {
        const int degree = style.progression[bar % style.progression.size()];
        const float start = timing.bar * static_cast<float>(bar);
        AddPad(track, style, Triad(style, degree, 1), start, timing);
        AddBass(track, style, Triad(style, degree, 0)[0], start, timing);
        AddArpeggio(track, style, Triad(style, degree, 2), start, timing, dice);
    }
    track.Normalize(0.7f);
    return track.ToClip(std::move(name));
}

}  // namespace engine
