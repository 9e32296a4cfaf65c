#include "content/scenes/world/sound_builder.h"

#include <memory>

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

// The clips are the same for every load of the game scene; making the music
// takes a noticeable moment, so it is made once per run.
struct Clips {
    std::shared_ptr<AudioClip> music;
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

// Soft filtered noise: claps for the result, a hiss for the melt tool and a
// rushing fan for the cleaning tool.
std::shared_ptr<AudioClip> Noise(const char* name, float seconds, float lowPass, float amplitude,
                                 Envelope envelope, std::uint32_t seed) {
    SynthTrack track(seconds, 44100, seed);
    Note note;
    note.waveform = Waveform::Noise;
    note.duration = seconds;
    note.amplitude = amplitude;
    note.envelope = envelope;
    note.lowPassStart = note.lowPassEnd = lowPass;
    track.AddNote(note, 0.0f, true);
    return track.ToClip(name);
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
        made.music = MusicLoop::Generate(MusicLoopStyle{}, "music");
        made.drop = Pluck("drop", 72, 0.12f);
        made.coin = Coin();
        made.applause = Applause();
        made.melt = Noise("melt", 1.0f, 900.0f, 0.3f, Envelope{0.0f, 0.0f, 1.0f, 0.0f}, 5);
        made.clean = Noise("clean", 1.0f, 1800.0f, 0.3f, Envelope{0.0f, 0.0f, 1.0f, 0.0f}, 9);
        return made;
    }();
    return clips;
}

}  // namespace

SoundManager* SoundBuilder::Build(SceneBuilder& scene) {
    // A headless run plays no sound, so it does not spend its start-up
    // synthesising any: the sources stay, silent, without clips.
    static const Clips kSilence;
    const Clips& clips = Application::isHeadless() ? kSilence : SharedClips();
    GameObject* object = scene.Root("SoundManager");
    auto* music = object->AddComponent<AudioSource>();
    music->clip = clips.music;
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
    return sound;
}
