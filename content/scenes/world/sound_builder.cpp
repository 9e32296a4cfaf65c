#include "content/scenes/world/sound_builder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/authoring/scene_builder.h"
#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_loop.h"
#include "engine/audio/synth_track.h"
#include "engine/core/game_object.h"
#include "game/feedback/sound_manager.h"

using namespace engine;
using namespace game;

namespace {

// One musical theme: the chords of its verse and bridge, its mode, tempo
// and metre.
struct Theme {
    std::vector<int> verse;
    std::vector<int> bridge;
    bool minor;
    float tempo;
    int beatsPerBar;
};

// Themes follow each other level by level, so two levels in a row never
// share one; the keys cycle on a different count, so a theme comes back in
// another key.
const std::array<Theme, 6> kThemes{{
    {{0, 5, 3, 4}, {3, 0, 3, 4}, false, 84.0f, 4},
    {{0, 5, 2, 6}, {3, 0, 5, 4}, true, 78.0f, 4},
    {{0, 3, 4, 0}, {5, 3, 1, 4}, false, 92.0f, 4},
    {{0, 3, 6, 2}, {5, 6, 0, 4}, true, 82.0f, 4},
    {{0, 4, 5, 3}, {1, 4, 0, 5}, false, 88.0f, 4},
    {{0, 3, 4, 0}, {5, 1, 4, 4}, false, 120.0f, 3},
}};
// C, F, D, G and B flat below middle C.
constexpr std::array<int, 5> kRoots{48, 53, 50, 43, 46};

// The clips are the same for every load of the game scene, so they are made
// once per run.
struct Clips {
    std::shared_ptr<AudioClip> drop;
    std::shared_ptr<AudioClip> coin;
    std::shared_ptr<AudioClip> applause;
    std::shared_ptr<AudioClip> melt;
    std::shared_ptr<AudioClip> clean;
};

std::shared_ptr<AudioClip> Pluck(const char* name, int midiNote, float seconds) {
    Note note;
    note.waveform = Waveform::Triangle;
    note.frequency = SynthTrack::NoteFrequency(midiNote);
    note.duration = seconds;
    note.amplitude = 0.6f;
    note.envelope = Envelope{0.003f, seconds / 3.0f, 0.0f, 0.02f};
    return SynthTrack::NoteClip(name, note);
}

std::shared_ptr<AudioClip> Coin() {
    SynthTrack track(0.3f);
    Note note;
    note.waveform = Waveform::Square;
    note.duration = 0.12f;
    note.amplitude = 0.25f;
    note.lowPassStart = note.lowPassEnd = 3000.0f;
    note.frequency = SynthTrack::NoteFrequency(83);
    track.AddNote(note);
    note.frequency = SynthTrack::NoteFrequency(88);
    note.duration = 0.18f;
    track.AddNote(note, 0.08f);
    return track.ToClip("coin");
}

// A bed of soft filtered noise, as long as the track, that loops without a
// seam.
void AddNoiseBed(SynthTrack& track, float lowPass, float amplitude) {
    Note note;
    note.waveform = Waveform::Noise;
    note.duration = track.length();
    note.amplitude = amplitude;
    note.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    note.lowPassStart = note.lowPassEnd = lowPass;
    track.AddNote(note, 0.0f, true);
}

// The melt tool's sizzle: a low hiss with small pops scattered over it at
// uneven gaps, so its two-second loop has no beat to give it away.
std::shared_ptr<AudioClip> Sizzle() {
    constexpr float kSeconds = 2.0f;
    SynthTrack track(kSeconds, 44100, 5);
    AddNoiseBed(track, 900.0f, 0.3f);
    Note pop;
    pop.waveform = Waveform::Noise;
    pop.duration = 0.012f;
    pop.amplitude = 0.35f;
    pop.envelope = Envelope{0.001f, 0.004f, 0.0f, 0.004f};
    pop.lowPassStart = pop.lowPassEnd = 4000.0f;
    std::uint32_t dice = 12345u;
    for (float at = 0.0f; at < kSeconds;) {
        track.AddNote(pop, at, true);
        dice = dice * 1664525u + 1013904223u;
        at += 0.03f + 0.12f * static_cast<float>(dice >> 8) / 16777216.0f;
    }
    track.Normalize(0.6f);
    return track.ToClip("melt");
}

// The cleaner's fan: rushing air over the hum of its motor; the manager
// raises the pitch with the fan's spin, and the hum with it.
std::shared_ptr<AudioClip> FanWhir() {
    // A whole number of the hum's periods, so the loop joins without a click.
    constexpr float kHum = 110.0f;
    constexpr float kSeconds = 1.0f;
    SynthTrack track(kSeconds, 44100, 9);
    AddNoiseBed(track, 1500.0f, 0.3f);
    Note hum;
    hum.waveform = Waveform::Triangle;
    hum.frequency = kHum;
    hum.duration = kSeconds;
    hum.amplitude = 0.12f;
    hum.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    track.AddNote(hum, 0.0f, true);
    hum.frequency = 2.0f * kHum;
    hum.amplitude = 0.05f;
    track.AddNote(hum, 0.0f, true);
    track.Normalize(0.6f);
    return track.ToClip("clean");
}

std::shared_ptr<AudioClip> Applause() {
    SynthTrack track(1.6f, 44100, 11);
    Note clap;
    clap.waveform = Waveform::Noise;
    clap.duration = 0.09f;
    clap.amplitude = 0.35f;
    clap.envelope = Envelope{0.002f, 0.03f, 0.0f, 0.02f};
    clap.lowPassStart = clap.lowPassEnd = 2500.0f;
    for (int i = 0; i < 28; ++i) track.AddNote(clap, 0.05f * i + 0.013f * (i % 3));
    track.Normalize(0.7f);
    return track.ToClip("applause");
}

const Clips& SharedClips() {
    static const Clips clips = [] {
        Clips made;
        made.drop = Pluck("drop", 72, 0.12f);
        made.coin = Coin();
        made.applause = Applause();
        made.melt = Sizzle();
        made.clean = FanWhir();
        return made;
    }();
    return clips;
}

// A headless run hears nothing, so it spends no start-up on synthesis: each
// sound is a moment of silence under its own name. The game still plays
// them where it would play the real ones, and the playback record says
// what was played.
std::shared_ptr<AudioClip> Silence(std::string name) {
    constexpr int kSilentSamples = 441;
    return AudioClip::Create(std::move(name), std::vector<float>(kSilentSamples, 0.0f), 1, 44100);
}

const Clips& SilentClips() {
    static const Clips clips = [] {
        Clips made;
        made.drop = Silence("drop");
        made.coin = Silence("coin");
        made.applause = Silence("applause");
        made.melt = Silence("melt");
        made.clean = Silence("clean");
        return made;
    }();
    return clips;
}

std::shared_ptr<AudioClip> SilentLevelMusic(int level) {
    return Silence("music " + std::to_string(level));
}

std::shared_ptr<AudioClip> MakeLevelMusic(int level) {
    return MusicLoop::Generate(SoundBuilder::MusicStyleFor(level), "music " + std::to_string(level),
                               SoundBuilder::kMusicFrequency);
}

// The track being made or kept, and the ones given up on while they were
// still being made: their threads are left to finish, never waited for.
struct MusicMaker {
    int level = 0;
    std::future<std::shared_ptr<AudioClip>> making;
    std::shared_ptr<AudioClip> made;
    std::vector<std::future<std::shared_ptr<AudioClip>>> abandoned;
};

bool Ready(const std::future<std::shared_ptr<AudioClip>>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

MusicLoopStyle SoundBuilder::MusicStyleFor(int level) {
    const auto index = static_cast<std::size_t>(std::max(level, 1) - 1);
    const Theme& theme = kThemes[index % kThemes.size()];
    MusicLoopStyle style;
    style.progression = theme.verse;
    style.bridge = theme.bridge;
    style.minor = theme.minor;
    style.tempo = theme.tempo;
    style.beatsPerBar = theme.beatsPerBar;
    style.rootNote = kRoots[index % kRoots.size()];
    style.tuneLevel = 0.16f;
    style.variedAccompaniment = true;
    style.shakerLevel = 0.05f;
    style.seed = 7u + 7919u * static_cast<std::uint32_t>(index);
    style.passes = 1;
    const float onePass = MusicLoop::LengthSeconds(style);
    style.passes = static_cast<int>(std::ceil(kMusicSeconds / onePass));
    return style;
}

std::shared_ptr<AudioClip> SoundBuilder::LevelMusic(int level) {
    static MusicMaker maker;
    std::erase_if(maker.abandoned, [](const auto& future) { return Ready(future); });
    if (maker.level != level) {
        if (maker.making.valid()) maker.abandoned.push_back(std::move(maker.making));
        maker.level = level;
        maker.made = nullptr;
        maker.making = std::async(std::launch::async, &MakeLevelMusic, level);
    }
    if (maker.making.valid() && Ready(maker.making)) maker.made = maker.making.get();
    return maker.made;
}

SoundManager* SoundBuilder::Build(SceneBuilder& scene) {
    const bool headless = Application::isHeadless();
    const Clips& clips = headless ? SilentClips() : SharedClips();
    GameObject* object = scene.Root("SoundManager");
    auto* music = object->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    music->volume = 1.0f;
    auto* effects = object->AddComponent<AudioSource>();
    effects->playOnAwake = false;

    auto* sound = object->AddComponent<SoundManager>();
    sound->_AudioSource = music;
    sound->_AudioEffectsSource = effects;
    sound->_DropSound = clips.drop;
    sound->_CoinCollect = clips.coin;
    sound->_Applause = clips.applause;
    sound->_MeltSound = clips.melt;
    sound->_CleanSound = clips.clean;
    sound->_PitchRange = MinMaxFloat(0.9f, 1.6f);
    sound->_LevelMusic = headless ? &SilentLevelMusic : &SoundBuilder::LevelMusic;
    return sound;
}
