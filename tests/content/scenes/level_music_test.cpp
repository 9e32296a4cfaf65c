/*
 * Generates level music and judges it by its samples and style values. MusicStyleFor picks a style
 * for a level, MusicLoop::Generate turns it into a clip, and Track cuts that clip into bars for
 * Likeness to compare. One test checks that neighbouring levels get different styles; the other
 * checks that bars within a minute vary yet stay related, and that two levels differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "content/scenes/world/sound_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/music_loop.h"

using namespace engine;

namespace {

constexpr float kMinute = 60.0f;

// Pearson correlation of two equally long stretches: 1 for a copy.
double Likeness(std::span<const float> a, std::span<const float> b) {
    // The means are taken out first and the result is scaled by both spreads, so loudness does not
    // count: {1, -1} against {0.5, -0.5} gives 1 / sqrt(2 * 0.5) = 1.
    const std::size_t n = std::min(a.size(), b.size());
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // A constant or empty stretch has no spread to divide by and counts as unlike everything.
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// 16-bit mono PCM, for listening to what the test heard.
void WriteWav(const std::filesystem::path& file, std::span<const float> samples, int frequency) {
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian: the lowest byte goes first, whatever the machine's own order.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36.
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(frequency), 4);
    put(static_cast<std::uint32_t>(frequency * 2), 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(dataBytes, 4);
    for (float sample : samples) {
        // Clamping comes before the cast, since a sample beyond 1 would not fit in 16 bits.
        const auto pcm = static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        put(static_cast<std::uint16_t>(pcm), 2);
    }
}

struct Track {
    MusicLoopStyle style;
    std::shared_ptr<AudioClip> clip;

    // Bars are counted from 0 and must lie wholly within the clip. Four beats at tempo 120 last 2
    // s, so at 44100 Hz bar 3 starts at sample 264600. The span points into the clip's data and is
    // valid only as long as the clip is.
    std::span<const float> Bar(std::size_t bar) const {
        const float seconds = static_cast<float>(style.beatsPerBar) * 60.0f / style.tempo;
        const auto length =
            static_cast<std::size_t>(seconds * static_cast<float>(clip->frequency()));
        return clip->data().subspan(bar * length, length);
    }
    // Rounds down to whole bars: a minute of four-beat bars at tempo 90 is 22.5 bars, so 22.
    std::size_t BarsIn(float seconds) const {
        return static_cast<std::size_t>(seconds * style.tempo /
                                        (60.0f * static_cast<float>(style.beatsPerBar)));
    }
};

Track LevelTrack(int level) {
    Track track{SoundBuilder::MusicStyleFor(level), nullptr};
    track.clip = MusicLoop::Generate(track.style, "music", SoundBuilder::kMusicFrequency);
    return track;
}

TEST(LevelMusic, TwoLevelsInARowNeverShareATheme) {
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("levels " + std::to_string(level) + " and " + std::to_string(level + 1));
        const MusicLoopStyle a = SoundBuilder::MusicStyleFor(level);
        const MusicLoopStyle b = SoundBuilder::MusicStyleFor(level + 1);
        // One difference in chords, bridge or mode is enough here, but root note and seed must
        // each differ.
        EXPECT_TRUE(a.progression != b.progression || a.bridge != b.bridge || a.minor != b.minor);
        EXPECT_NE(a.rootNote, b.rootNote);
        EXPECT_NE(a.seed, b.seed);
        EXPECT_GE(MusicLoop::LengthSeconds(a), SoundBuilder::kMusicSeconds)
            << "a level is over before its music comes round";
    }
}

// Listening by numbers: the first minute of two levels' music, bar by bar.
// A loop played again would bring back a bar sample for sample (likeness
// 1); bars on the same chord share their pad and bass but not their tune
// and arpeggio. With MARBLECAST_SOUND_DIR set, the minutes are written there
// as WAV files.
TEST(LevelMusic, AMinuteOfTwoLevelsNeverBringsABarBackAndTheLevelsSoundApart) {
    const Track tracks[] = {LevelTrack(1), LevelTrack(2)};
    for (const Track& track : tracks) {
        ASSERT_NE(track.clip, nullptr);
        // When the clip loops, its last sample is followed by its first; a large jump between them
        // would be heard as a click.
        const std::span<const float> all = track.clip->data();
        EXPECT_LT(std::abs(all.back() - all.front()), 0.05f) << "the end joins the start";
        const std::size_t bars = track.BarsIn(kMinute);
        double closest = -1.0;
        // Each pair is compared once and no bar with itself, which would always give 1: 22 bars
        // make 231 pairs.
        for (std::size_t i = 0; i < bars; ++i) {
            for (std::size_t j = i + 1; j < bars; ++j) {
                closest = std::max(closest, Likeness(track.Bar(i), track.Bar(j)));
            }
        }
        SCOPED_TRACE("the most alike two bars of a minute: " + std::to_string(closest));
        EXPECT_LT(closest, 0.9);
        // Yet it is music, not noise: bars on the same chord are kin.
        EXPECT_GT(closest, 0.2);
    }
    const std::size_t minute = static_cast<std::size_t>(kMinute * SoundBuilder::kMusicFrequency);
    // The absolute value also rules out an inverted copy, whose likeness would be -1.
    EXPECT_LT(std::abs(Likeness(tracks[0].clip->data().first(minute),
                                tracks[1].clip->data().first(minute))),
              0.1)
        << "two levels in a row sound apart";
    if (const char* folder = std::getenv("MARBLECAST_SOUND_DIR")) {
        // The folder has to exist first, because opening an output stream does not create it.
        std::filesystem::create_directories(folder);
        for (int level : {1, 2}) {
            WriteWav(std::filesystem::path(folder) / ("level_" + std::to_string(level) + ".wav"),
                     tracks[level - 1].clip->data().first(minute), SoundBuilder::kMusicFrequency);
        }
    }
}

}  // namespace
