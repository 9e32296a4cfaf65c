#include "game/feedback/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/player_prefs.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/feedback/util.h"
#include "game/persistence/data_strings.h"

using namespace engine;

namespace game {

namespace {

// How quickly a tool's loop follows the tool's work, per second: a few
// frames, so the sound swells with a stroke without shaking at every step.
constexpr float kEffortFollowRate = 10.0f;

// An absent switch counts as on.
bool SwitchOn(const char* key) { return PlayerPrefs::GetInt(key, 1) != 0; }

}  // namespace

void SoundManager::Awake() { PublishInstance(); }

void SoundManager::Start() {
    SetVolumeLevels();
    SetVibration();
}

void SoundManager::Update() {
    if (musicAwaited != 0 && TakeLevelMusic() && !fadeRoutine) PlayMainMusic();
}

void SoundManager::ShowMark(const Ref<GameObject>& mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

void SoundManager::StartMusic() {
    if (_AudioSource && !_AudioSource->isPlaying()) _AudioSource->Play();
}

void SoundManager::StopMusic() {
    if (_AudioSource && _AudioSource->isPlaying()) _AudioSource->Stop();
}

void SoundManager::SetVolumeLevels() {
    const bool music = SwitchOn(DataStrings::_MusicVolume);
    ShowMark(_MusicMuteObj, !music);
    _MusicVolume = music ? 1 : 0;
    if (music) {
        StartMusic();
    } else {
        StopMusic();
    }
    const bool effects = SwitchOn(DataStrings::_SFXVolume);
    ShowMark(_SFXMuteObj, !effects);
    _SFXVolume = effects ? 1 : 0;
}

void SoundManager::SetVibration() {
    _Vibration = SwitchOn(DataStrings::_Vibrations);
    ShowMark(_VibratibeMuteObj, !_Vibration);
}

void SoundManager::SwitchMusicVolume() {
    const bool wasOn = SwitchOn(DataStrings::_MusicVolume);
    PlayerPrefs::SetInt(DataStrings::_MusicVolume, wasOn ? 0 : 1);
    ShowMark(_MusicMuteObj, wasOn);
    _MusicVolume = wasOn ? 0 : 1;
    if (wasOn) {
        StopMusic();
    } else {
        StartMusic();
    }
}

void SoundManager::SwitchSFXVolume() {
    const bool wasOn = SwitchOn(DataStrings::_SFXVolume);
    PlayerPrefs::SetInt(DataStrings::_SFXVolume, wasOn ? 0 : 1);
    ShowMark(_SFXMuteObj, wasOn);
    _SFXVolume = wasOn ? 0 : 1;
}

void SoundManager::SwitchVibration() {
    const bool wasOn = SwitchOn(DataStrings::_Vibrations);
    PlayerPrefs::SetInt(DataStrings::_Vibrations, wasOn ? 0 : 1);
    ShowMark(_VibratibeMuteObj, wasOn);
    _Vibration = !wasOn;
}

void SoundManager::PlayMainMusic() {
    if (!_AudioSource) return;
    if (!_AudioSource->enabled()) {
        _AudioSource->SetEnabled(true);
        _AudioSource->volume = 1.0f;
    }
    if (_MusicVolume == 1) _AudioSource->Play();
}

void SoundManager::FadeOutMainMusic(float time) {
    if (fadeRoutine) StopCoroutine(fadeRoutine);
    fadeRoutine = StartCoroutine(FadeMusic(time));
}

Routine SoundManager::FadeMusic(float time) {
    timeAtStartOfFade = Time::time();
    // Always from full volume down, whatever the volume was.
    float volume = 1.0f;
    while (volume > 0.0f) {
        volume = time > 0.0f ? 1.0f - (Time::time() - timeAtStartOfFade) / time : 0.0f;
        if (_AudioSource) _AudioSource->volume = std::max(volume, 0.0f);
        if (volume > 0.0f) co_await NextFrame{};
    }
    if (_AudioSource) _AudioSource->SetEnabled(false);
    fadeRoutine = {};
}

void SoundManager::ResetMusicVolume() {
    if (fadeRoutine) StopCoroutine(fadeRoutine);
    fadeRoutine = {};
    if (_AudioSource) _AudioSource->volume = 1.0f;
}

void SoundManager::StartLevelMusic(int level) {
    ResetMusicVolume();
    musicAwaited = _LevelMusic ? std::max(level, 1) : 0;
    if (musicAwaited != 0 && !TakeLevelMusic()) return;
    PlayMainMusic();
}

bool SoundManager::TakeLevelMusic() {
    std::shared_ptr<AudioClip> music = _LevelMusic(musicAwaited);
    if (!music) return false;
    musicAwaited = 0;
    if (_AudioSource) _AudioSource->clip = std::move(music);
    return true;
}

void SoundManager::PlayCoinCollect() {
    if (!_AudioSource || !_CoinCollect || _SFXVolume != 1) return;
    // The fade at the finish switches the music source off; the coins of
    // the result come after it, so the source comes back on for them, at
    // full volume but silent otherwise: its music ended with the fade.
    if (!_AudioSource->enabled() && !fadeRoutine) {
        _AudioSource->SetEnabled(true);
        _AudioSource->volume = 1.0f;
    }
    _AudioSource->PlayOneShot(_CoinCollect, static_cast<float>(_SFXVolume));
}

const std::shared_ptr<AudioClip>& SoundManager::LoopOf(ToolSound tool) const {
    return tool == ToolSound::Melt ? _MeltSound : _CleanSound;
}

void SoundManager::ToolWorking(ToolSound tool, float effort) {
    AudioSource* source = _AudioEffectsSource.get();
    const std::shared_ptr<AudioClip>& loop = LoopOf(tool);
    if (source == nullptr || !loop || _SFXVolume != 1) return;
    const float wanted = std::isfinite(effort) ? std::clamp(effort, 0.0f, 1.0f) : 0.0f;
    const bool starting = source->clip != loop || !source->isPlaying();
    if (starting) {
        heardEffort = wanted;
    } else {
        heardEffort +=
            (wanted - heardEffort) * std::min(1.0f, Time::deltaTime() * kEffortFollowRate);
    }
    const float volume = tool == ToolSound::Melt ? _MeltSoundVol : _CleanSoundVol;
    const MinMaxFloat& pitch = tool == ToolSound::Melt ? _MeltPitch : _FanPitch;
    source->volume = volume * (kIdleToolVolume + (1.0f - kIdleToolVolume) * heardEffort);
    source->pitch = pitch.min + (pitch.max - pitch.min) * heardEffort;
    if (!starting) return;
    source->clip = loop;
    source->loop = true;
    source->Play();
}

void SoundManager::ToolStopped(ToolSound tool) {
    AudioSource* source = _AudioEffectsSource.get();
    if (source == nullptr || source->clip != LoopOf(tool)) return;
    if (source->isPlaying()) source->Stop();
    // The applause and the ball sounds that follow play at their own pitch.
    source->pitch = 1.0f;
    heardEffort = 0.0f;
}

void SoundManager::PlayBallSound() {
    const float now = Time::time();
    const float sinceLast = now - lastBallSound;
    if (sinceLast < _BallSoundInterval) return;
    ballCombo = sinceLast <= comboTime ? ballCombo + 1 : 0;
    lastBallSound = now;
    if (!_AudioEffectsSource) return;
    _AudioEffectsSource->volume = _DropSoundVol;
    _AudioEffectsSource->pitch =
        std::clamp(_PitchRange.min + pitchStep * ballCombo, _PitchRange.min, _PitchRange.max);
    if (_DropSound) _AudioEffectsSource->PlayOneShot(_DropSound, static_cast<float>(_SFXVolume));
}

bool SoundManager::Throttle(float& lastTime) {
    if (!_Vibration) return false;
    const float now = Time::time();
    if (now - lastTime <= _VibrateInterval) return false;
    lastTime = now;
    return true;
}

void SoundManager::Vibrate(HapticType type) {
    if (Throttle(lastVibrateTime)) Util::Vibrate(type);
}

void SoundManager::PlayVibration(HapticType type) {
    if (Throttle(lastVibrationTime)) Util::Vibrate(type);
}

void SoundManager::VibrateOnUIClick() {
    if (_Vibration) Util::Vibrate(HapticType::Selection);
}

}  // namespace game
