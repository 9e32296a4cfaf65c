#include "engine/audio/music_loop.h"

#include <algorithm>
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
// The tune moves by these scale steps, mostly by one; it lies two octaves
// above the root, within a tenth.
constexpr std::array<int, 7> kTuneSteps{-2, -1, -1, 0, 1, 1, 2};
constexpr int kTuneLowest = 14;
constexpr int kTuneHighest = 23;
constexpr float kTuneRestChance = 0.2f;
constexpr float kTuneEighthsChance = 0.3f;
constexpr std::uint32_t kTuneSeedMix = 0x9e3779b9u;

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

// The MIDI note of `step` scale steps above the root (7 steps an octave).
int ScaleNote(const MusicLoopStyle& style, int step) {
    const auto& scale = style.minor ? kMinorScale : kMajorScale;
    const int wrapped = ((step % 7) + 7) % 7;
    return style.rootNote + 12 * ((step - wrapped) / 7) + scale[wrapped];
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

// The chord with its lowest `turns` notes raised an octave.
std::array<int, 3> Inverted(std::array<int, 3> chord, int turns) {
    for (int i = 0; i < turns; ++i) {
        chord = {chord[1], chord[2], chord[0] + 12};
    }
    return chord;
}

// Where the bass plays in a bar, in beats, and how far above the chord's
// root (0 the root, 7 the fifth, 12 the octave).
struct BassHit {
    float beat;
    int interval;
};
const std::array<std::vector<BassHit>, 4> kBassRhythms{{
    {{0.0f, 0}, {2.0f, 7}},
    {{0.0f, 0}, {1.5f, 0}, {2.0f, 7}},
    {{0.0f, 0}, {2.0f, 12}, {3.0f, 7}},
    {{0.0f, 0}, {0.5f, 0}, {2.5f, 7}},
}};

void AddVariedBass(SynthTrack& track, const MusicLoopStyle& style, int rootOfChord, float start,
                   const Timing& timing, PatternDice& dice) {
    Note bass;
    bass.duration = timing.beat;
    bass.amplitude = style.bassLevel;
    bass.envelope = {0.01f, 0.4f, 0.3f, 0.1f};
    const auto& rhythm = kBassRhythms[static_cast<std::size_t>(dice.Next() * kBassRhythms.size())];
    for (const BassHit& hit : rhythm) {
        if (hit.beat >= static_cast<float>(style.beatsPerBar)) continue;
        bass.frequency = SynthTrack::NoteFrequency(rootOfChord + hit.interval);
        track.AddNote(bass, start + timing.beat * hit.beat, true);
    }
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

// The nearest step at or above `step` that is a note of the chord on
// `degree`, so the strong beats of the tune rest on the harmony.
int OnChord(int step, int degree) {
    for (int up = 0; up < 7; ++up) {
        const int interval = (((step + up - degree) % 7) + 7) % 7;
        if (interval == 0 || interval == 2 || interval == 4) return step + up;
    }
    return step;
}

// The tune's place between bars, so its line runs on across the chords.
struct Tune {
    int step = kTuneLowest + 2;
};

void AddTuneNote(SynthTrack& track, const MusicLoopStyle& style, int step, float start,
                 float seconds) {
    Note bell;
    bell.waveform = Waveform::Sine;
    bell.frequency = SynthTrack::NoteFrequency(ScaleNote(style, step));
    bell.duration = seconds * 1.8f;
    bell.amplitude = style.tuneLevel;
    bell.envelope = {0.012f, 0.3f, 0.25f, 0.12f};
    track.AddNote(bell, start, true);
}

// Each beat a quarter, two eighths or a rest; the first and third beats land
// on a chord note.
void AddTune(SynthTrack& track, const MusicLoopStyle& style, int degree, float start,
             const Timing& timing, PatternDice& dice, Tune& tune) {
    for (int beat = 0; beat < style.beatsPerBar; ++beat) {
        const float at = start + timing.beat * static_cast<float>(beat);
        if (beat > 0 && dice.Next() < kTuneRestChance) continue;
        const int notes = dice.Next() < kTuneEighthsChance ? 2 : 1;
        for (int i = 0; i < notes; ++i) {
            const auto move = static_cast<std::size_t>(dice.Next() * kTuneSteps.size());
            tune.step = std::clamp(tune.step + kTuneSteps[move], kTuneLowest, kTuneHighest);
            if (i == 0 && beat % 2 == 0)
                tune.step = std::min(OnChord(tune.step, degree), kTuneHighest);
            const float length = timing.beat / static_cast<float>(notes);
            AddTuneNote(track, style, tune.step, at + length * static_cast<float>(i), length);
        }
    }
}

void AddShaker(SynthTrack& track, const MusicLoopStyle& style, float start, const Timing& timing,
               PatternDice& dice) {
    Note shake;
    shake.waveform = Waveform::Noise;
    shake.duration = 0.05f;
    shake.envelope = {0.004f, 0.015f, 0.0f, 0.02f};
    shake.lowPassStart = shake.lowPassEnd = 5000.0f;
    for (int beat = 0; beat < style.beatsPerBar; ++beat) {
        shake.amplitude = style.shakerLevel * (0.6f + 0.4f * dice.Next());
        track.AddNote(shake, start + timing.beat * (static_cast<float>(beat) + 0.5f), true);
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

std::vector<int> MusicLoop::Bars(const MusicLoopStyle& style) {
    std::vector<int> bars;
    for (int pass = 0; pass < style.passes; ++pass) {
        bars.insert(bars.end(), style.progression.begin(), style.progression.end());
        if (style.bridge.empty()) continue;
        bars.insert(bars.end(), style.bridge.begin(), style.bridge.end());
        bars.insert(bars.end(), style.progression.begin(), style.progression.end());
    }
    return bars;
}

float MusicLoop::LengthSeconds(const MusicLoopStyle& style) {
    const float bars = static_cast<float>(Bars(style).size());
    return bars * static_cast<float>(style.beatsPerBar) * 60.0f / style.tempo;
}

std::shared_ptr<AudioClip> MusicLoop::Generate(const MusicLoopStyle& style, std::string name,
                                               int frequency) {
    if (!Usable(style)) return nullptr;
    const float beat = 60.0f / style.tempo;
    const Timing timing{beat, beat * static_cast<float>(style.beatsPerBar)};
    SynthTrack track(LengthSeconds(style), frequency, style.seed);
    PatternDice dice(style.seed);
    // The tune and the shaker draw from dice of their own, so a loop without
    // them keeps the arpeggio it always had.
    PatternDice tuneDice(style.seed ^ kTuneSeedMix);
    Tune tune;
    const std::vector<int> bars = Bars(style);
    const std::size_t section = style.progression.size();
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const int degree = bars[bar];
        const float start = timing.bar * static_cast<float>(bar);
        if (style.variedAccompaniment) {
            const int turns = static_cast<int>(tuneDice.Next() * 3.0f);
            AddPad(track, style, Inverted(Triad(style, degree, 1), turns), start, timing);
            AddVariedBass(track, style, Triad(style, degree, 0)[0], start, timing, tuneDice);
        } else {
            AddPad(track, style, Triad(style, degree, 1), start, timing);
            AddBass(track, style, Triad(style, degree, 0)[0], start, timing);
        }
        AddArpeggio(track, style, Triad(style, degree, 2), start, timing, dice);
        if (style.tuneLevel > 0.0f) AddTune(track, style, degree, start, timing, tuneDice, tune);
        if (style.shakerLevel > 0.0f && bar >= section) {
            AddShaker(track, style, start, timing, tuneDice);
        }
    }
    track.Normalize(0.7f);
    return track.ToClip(std::move(name));
}

}  // namespace engine
