#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music_loop.h"
#include "engine/audio/synth_track.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace engine;

namespace {

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(AudioClipCreation, BadLayoutsGiveNullAndOneLine) {
    struct Case {
        std::string name;
        std::size_t samples;
        int channels;
        int frequency;
    };
    const std::vector<Case> cases = {
        {"no channels", 100, 0, 44100}, {"three channels", 99, 3, 44100},
        {"zero frequency", 100, 1, 0},  {"absurd frequency", 100, 1, 10'000'000},
        {"no samples", 0, 1, 44100},    {"half a stereo frame", 101, 2, 44100},
    };
    for (const Case& c : cases) {
        LogCapture::Scope log;
        EXPECT_EQ(AudioClip::Create(c.name, std::vector<float>(c.samples), c.channels, c.frequency),
                  nullptr)
            << c.name;
        EXPECT_EQ(log->messages().size(), 1u) << c.name;
    }
}

TEST(AudioClipCreation, LayoutAndSampleConversion) {
    const auto stereo = AudioClip::CreatePcm16("pcm", {0, 16384, -32768, 32767}, 2, 8000);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->samples(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 8000.0f);
    EXPECT_EQ(std::vector<float>(stereo->data().begin(), stereo->data().end()),
              (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    const auto cleaned = AudioClip::Create("wild", {2.0f, -3.0f, NAN, 0.25f}, 1, 8000);
    ASSERT_NE(cleaned, nullptr);
    EXPECT_EQ(std::vector<float>(cleaned->data().begin(), cleaned->data().end()),
              (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
    EXPECT_NE(cleaned->id(), stereo->id());
}

TEST(Synthesis, TonesHaveTheirPitchLengthAndLevel) {
    struct Case {
        std::string name;
        Waveform waveform;
        float frequency;
    };
    const std::vector<Case> cases = {
        {"sine", Waveform::Sine, 440.0f},
        {"square", Waveform::Square, 220.0f},
        {"triangle", Waveform::Triangle, 330.0f},
        {"saw", Waveform::Saw, 550.0f},
    };
    for (const Case& c : cases) {
        Note tone;
        tone.waveform = c.waveform;
        tone.frequency = c.frequency;
        tone.duration = 0.5f;
        tone.amplitude = 0.4f;
        tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
        const auto clip = SynthTrack::NoteClip(c.name, tone);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), 22050) << c.name;
        EXPECT_NEAR(Peak(clip->data()), 0.4f, 0.01f) << c.name;
        EXPECT_NEAR(CrossingsPerSecond(clip->data(), 1, 0, 44100), 2.0f * c.frequency,
                    0.02f * c.frequency)
            << c.name;
    }
}

TEST(Synthesis, EnvelopesRiseFallAndNeverClick) {
    const Envelope pluck{0.01f, 0.05f, 0.0f, 0.02f};
    EXPECT_FLOAT_EQ(pluck.At(0.0f, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ(pluck.At(0.005f, 0.3f), 0.5f);
    EXPECT_NEAR(pluck.At(0.01f, 0.3f), 1.0f, 1e-5f);
    EXPECT_NEAR(pluck.At(0.06f, 0.3f), std::exp(-1.0f), 1e-4f);
    EXPECT_FLOAT_EQ(pluck.At(0.3f, 0.3f), 0.0f);

    const Envelope held{0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(held.At(0.0f, 1.0f), 1.0f);
    EXPECT_LT(held.At(0.9999f, 1.0f), 0.1f) << "even a held note fades at its very end";
}

TEST(Synthesis, SweepsGlideBetweenTheirPitches) {
    Note sweep;
    sweep.frequency = 200.0f;
    sweep.endFrequency = 1600.0f;
    sweep.duration = 1.0f;
    sweep.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    const auto clip = SynthTrack::NoteClip("sweep", sweep);
    const std::span<const float> all = clip->data();
    const float start = CrossingsPerSecond(all.first(4410), 1, 0, 44100) / 2.0f;
    const float end = CrossingsPerSecond(all.last(4410), 1, 0, 44100) / 2.0f;
    // Exponential glide: the first and last tenth average 200·8^0.05 and 200·8^0.95.
    EXPECT_NEAR(start, 222.0f, 15.0f);
    EXPECT_NEAR(end, 1440.0f, 60.0f);
}

TEST(Synthesis, NoiseIsSeededAndFilteringDarkensIt) {
    Note noise;
    noise.waveform = Waveform::Noise;
    noise.duration = 0.5f;
    noise.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    auto render = [&](std::uint32_t seed, float cutoff) {
        Note tone = noise;
        tone.lowPassStart = cutoff;
        tone.lowPassEnd = cutoff;
        SynthTrack track(0.5f, 44100, seed);
        track.AddNote(tone);
        return track.samples();
    };
    EXPECT_EQ(render(3, 0.0f), render(3, 0.0f));
    EXPECT_NE(render(3, 0.0f), render(4, 0.0f));
    const float bright = CrossingsPerSecond(render(3, 0.0f), 1, 0, 44100);
    const float dark = CrossingsPerSecond(render(3, 300.0f), 1, 0, 44100);
    EXPECT_LT(dark, bright / 4.0f);
}

TEST(Synthesis, ChordsShareTheirLevelAndTailsWrapInLoops) {
    Note tone;
    tone.duration = 0.4f;
    tone.amplitude = 0.6f;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    SynthTrack chord(0.4f);
    chord.AddChord({SynthTrack::NoteFrequency(60), SynthTrack::NoteFrequency(64),
                    SynthTrack::NoteFrequency(67)},
                   tone);
    EXPECT_LE(Peak(chord.samples()), 0.6f + 1e-4f);
    EXPECT_GT(Peak(chord.samples()), 0.3f);

    SynthTrack cut(0.5f);
    SynthTrack wrapped(0.5f);
    cut.AddNote(tone, 0.3f);
    wrapped.AddNote(tone, 0.3f, true);
    const std::span<const float> head(wrapped.samples().data(), 4410);
    EXPECT_LT(Rms(std::span<const float>(cut.samples().data(), 4410)), 1e-6f);
    EXPECT_GT(Rms(head), 0.1f) << "the tail past the end is laid over the start";
}

TEST(Synthesis, NoteFrequenciesAreEqualTempered) {
    EXPECT_FLOAT_EQ(SynthTrack::NoteFrequency(69), 440.0f);
    EXPECT_NEAR(SynthTrack::NoteFrequency(81), 880.0f, 1e-3f);
    EXPECT_NEAR(SynthTrack::NoteFrequency(60), 261.626f, 1e-2f);
}

TEST(MusicLoopGeneration, LoopsHaveExactLengthAndNoSeam) {
    MusicLoopStyle style;
    const auto loop = MusicLoop::Generate(style);
    ASSERT_NE(loop, nullptr);
    // 4 chords x 2 passes x 4 beats at 84 beats per minute.
    EXPECT_NEAR(loop->length(), 32.0f * 60.0f / 84.0f, 1e-3f);
    EXPECT_LE(Peak(loop->data()), 0.7f + 1e-4f);
    EXPECT_GT(Rms(loop->data()), 0.05f);
    const std::span<const float> all = loop->data();
    EXPECT_LT(std::abs(all.back() - all.front()), 0.05f) << "the end joins the start";
    const auto again = MusicLoop::Generate(style);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), again->data().begin(), again->data().end()))
        << "the same style gives the same loop";
}

TEST(MusicLoopGeneration, UnusableStylesGiveNullAndOneLine) {
    std::vector<MusicLoopStyle> styles(4);
    styles[0].progression.clear();
    styles[1].tempo = 0.0f;
    styles[2].beatsPerBar = 0;
    styles[3].passes = 0;
    for (const MusicLoopStyle& style : styles) {
        LogCapture::Scope log;
        EXPECT_EQ(MusicLoop::Generate(style), nullptr);
        EXPECT_EQ(log->messages().size(), 1u);
    }
}

}  // namespace
