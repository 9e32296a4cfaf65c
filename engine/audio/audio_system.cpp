#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

namespace {

constexpr int kLoopbackFrequency = 44100;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;

// What the backend was last told about a voice, so only changes are sent.
struct VoiceSettings {
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

struct Voice {
    Ref<AudioSource> owner;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    bool oneShot = false;
    // Paused by its source; AudioListener's pause is applied on top.
    bool paused = false;
    double position = 0.0;
    bool finished = false;
    AudioBackend::VoiceHandle handle = -1;
    VoiceSettings sent;
};

struct SystemState {
    // Declared first so that it outlives the voices at exit.
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    AudioBackendKind kind = AudioBackendKind::Null;
    std::vector<Voice> voices;
    std::deque<StartedSound> started;
};

SystemState& State() {
    static SystemState state;
    return state;
}

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

VoiceSettings SettingsFor(const Voice& voice, const AudioSource& owner) {
    const float volume = std::clamp(Finite(owner.volume, 1.0f), 0.0f, 1.0f);
    VoiceSettings settings;
    settings.gain = owner.mute ? 0.0f : volume * voice.volumeScale * AudioListener::volume();
    settings.pitch = std::clamp(Finite(owner.pitch, 1.0f), kMinPitch, kMaxPitch);
    settings.loop = !voice.oneShot && owner.loop;
    settings.paused = voice.paused || AudioListener::pause();
    return settings;
}

void Send(Voice& voice, const VoiceSettings& settings) {
    AudioBackend& backend = *State().backend;
    if (settings.gain != voice.sent.gain || settings.pitch != voice.sent.pitch ||
        settings.loop != voice.sent.loop)
        backend.SetVoice(voice.handle, settings.gain, settings.pitch, settings.loop);
    if (settings.paused != voice.sent.paused) backend.SetVoicePaused(voice.handle, settings.paused);
    voice.sent = settings;
}

template <class Predicate>
void StopWhere(Predicate&& matches) {
    SystemState& s = State();
    std::erase_if(s.voices, [&](const Voice& voice) {
        if (!matches(voice)) return false;
        s.backend->StopVoice(voice.handle);
        return true;
    });
}

void StopAll() {
    StopWhere([](const Voice&) { return true; });
}

bool OwnedBy(const Voice& voice, const AudioSource& owner) { return voice.owner.get() == &owner; }

Voice* MainVoice(const AudioSource& owner) {
    for (Voice& voice : State().voices)
        if (OwnedBy(voice, owner) && !voice.oneShot) return &voice;
    return nullptr;
}

// Moves a voice on by one frame; false once a clip that does not loop ends.
bool Advance(Voice& voice, float unscaledSeconds) {
    if (voice.sent.paused) return true;
    const double length = voice.clip->length();
    voice.position += static_cast<double>(unscaledSeconds) * voice.sent.pitch;
    if (voice.position < length - 1e-9) return true;
    if (!voice.sent.loop) return false;
    voice.position = std::fmod(voice.position, length);
    return true;
}

void Remember(const Voice& voice) {
    std::deque<StartedSound>& started = State().started;
    started.push_back({voice.clip->name, voice.owner.get(), voice.oneShot});
    if (started.size() > AudioSystem::kKeptStarts) started.pop_front();
}

void ResetForNewRun() {
    StopAll();
    State().started.clear();
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
}

std::unique_ptr<AudioBackend> OpenBackend(AudioBackendKind kind, const std::string& deviceName,
                                          std::string& error) {
    switch (kind) {
        case AudioBackendKind::Device:
            return OpenAlBackend::OpenDevice(deviceName, error);
        case AudioBackendKind::Loopback:
            return OpenAlBackend::OpenLoopback(kLoopbackFrequency, error);
        case AudioBackendKind::Null:
            break;
    }
    return std::make_unique<NullAudioBackend>();
}

OpenAlBackend* Loopback() {
    SystemState& s = State();
    if (s.kind != AudioBackendKind::Loopback) return nullptr;
    return static_cast<OpenAlBackend*>(s.backend.get());
}

}  // namespace

AudioBackendKind AudioSystem::Initialize(AudioBackendKind kind, const std::string& deviceName) {
    Install();
    SystemState& s = State();
    StopAll();
    s.backend.reset();
    std::string error;
    s.backend = OpenBackend(kind, deviceName, error);
    s.kind = kind;
    if (s.backend == nullptr) {
        Debug::LogWarning("Audio: " + error + "; playing without sound");
        s.backend = std::make_unique<NullAudioBackend>();
        s.kind = AudioBackendKind::Null;
    }
    return s.kind;
}

void AudioSystem::Shutdown() { Initialize(AudioBackendKind::Null); }

AudioBackendKind AudioSystem::backendKind() { return State().kind; }

std::string AudioSystem::backendName() { return State().backend->name(); }

std::vector<float> AudioSystem::TakeLoopbackOutput() {
    OpenAlBackend* loopback = Loopback();
    return loopback != nullptr ? loopback->TakeRendered() : std::vector<float>{};
}

int AudioSystem::loopbackFrequency() {
    OpenAlBackend* loopback = Loopback();
    return loopback != nullptr ? loopback->frequency() : 0;
}

void AudioSystem::Play(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale,
                       bool oneShot) {
    Install();
    if (clip == nullptr) return;
    if (!oneShot)
        StopWhere([&](const Voice& voice) { return OwnedBy(voice, owner) && !voice.oneShot; });
    Voice voice;
    voice.owner = &owner;
    voice.clip = std::move(clip);
    voice.volumeScale = std::max(0.0f, Finite(volumeScale, 1.0f));
    voice.oneShot = oneShot;
    voice.sent = SettingsFor(voice, owner);
    voice.handle = State().backend->StartVoice(voice.clip, 0.0f, voice.sent.gain, voice.sent.pitch,
                                               voice.sent.loop);
    if (voice.sent.paused) State().backend->SetVoicePaused(voice.handle, true);
    Remember(voice);
    State().voices.push_back(std::move(voice));
}

void AudioSystem::Stop(const AudioSource& owner) {
    StopWhere([&](const Voice& voice) { return OwnedBy(voice, owner); });
}

void AudioSystem::SetPaused(const AudioSource& owner, bool paused) {
    for (Voice& voice : State().voices) {
        if (!OwnedBy(voice, owner)) continue;
        voice.paused = paused;
        Send(voice, SettingsFor(voice, owner));
    }
}

bool AudioSystem::IsPlaying(const AudioSource& owner) {
    return std::any_of(State().voices.begin(), State().voices.end(),
                       [&](const Voice& voice) { return OwnedBy(voice, owner) && !voice.paused; });
}

float AudioSystem::MainVoiceTime(const AudioSource& owner) {
    const Voice* voice = MainVoice(owner);
    return voice != nullptr ? static_cast<float>(voice->position) : 0.0f;
}

void AudioSystem::SetMainVoiceTime(const AudioSource& owner, float seconds) {
    Voice* voice = MainVoice(owner);
    if (voice == nullptr) return;
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds >= voice->clip->length()) {
        Debug::LogError("AudioSource: time " + std::to_string(seconds) + " is outside the clip '" +
                        voice->clip->name + "'");
        return;
    }
    voice->position = seconds;
    State().backend->SeekVoice(voice->handle, seconds);
}

int AudioSystem::voiceCount() { return static_cast<int>(State().voices.size()); }

const std::deque<StartedSound>& AudioSystem::started() { return State().started; }

void AudioSystem::Update(float unscaledSeconds) {
    SystemState& s = State();
    for (Voice& voice : s.voices) {
        const AudioSource* owner = voice.owner.get();
        if (owner != nullptr) Send(voice, SettingsFor(voice, *owner));
        voice.finished = owner == nullptr || !Advance(voice, unscaledSeconds);
    }
    StopWhere([](const Voice& voice) { return voice.finished; });
    s.backend->EndFrame(unscaledSeconds);
}

void AudioSystem::Install() {
    PlayerLoop::SetHook(PlayerLoop::Phase::EndOfFrame, "audio",
                        [] { AudioSystem::Update(Time::unscaledDeltaTime()); });
    Runtime::SetResetHook("audio", &ResetForNewRun);
}

}  // namespace engine
