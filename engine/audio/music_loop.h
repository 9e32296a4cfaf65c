#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// The shape of a calm background loop: one chord per bar (scale degrees of a
// major or minor scale, 0 being the tonic), played as a soft pad, a bass on
// the strong beats and an arpeggio in eighth notes whose pattern the seed
// varies. With a bridge, each pass goes progression, bridge, progression;
// with a tune, a bell-like line wanders over the chords, new in every bar, so
// a long loop never sounds like a short one played again.
struct MusicLoopStyle {
    float tempo = 84.0f;  // beats per minute
    int beatsPerBar = 4;
    std::vector<int> progression{0, 5, 3, 4};
    std::vector<int> bridge;
    int rootNote = 48;  // MIDI; 48 is C3
    bool minor = false;
    int passes = 2;  // times the progression plays in one loop
    float padLevel = 0.22f;
    float bassLevel = 0.28f;
    float arpeggioLevel = 0.16f;
    float tuneLevel = 0.0f;
    // The pad changes its voicing and the bass its rhythm from bar to bar,
    // so that two bars on one chord are not the same bar.
    bool variedAccompaniment = false;
    // Soft off-beat shaker, from the second section on.
    float shakerLevel = 0.0f;
    std::uint32_t seed = 7;
};

// Generates a loop whose end joins its start without a seam: notes that ring
// past the end are laid over the beginning.
class MusicLoop {
public:
    // Null (with one log line) when the style is unusable (no chords, no
    // beats, a tempo outside 20..300).
    static std::shared_ptr<AudioClip> Generate(const MusicLoopStyle& style,
                                               std::string name = "music", int frequency = 44100);
    static float LengthSeconds(const MusicLoopStyle& style);
    // The chord (scale degree) of every bar of the loop, in order.
    static std::vector<int> Bars(const MusicLoopStyle& style);
};

}  // namespace engine
