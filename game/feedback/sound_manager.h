#pragma once

#include <memory>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_singleton.h"
#include "game/util/min_max_float.h"
#include "services/haptics/haptics.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// The game's music and effects sources, the three switches of the settings
// menu with their stored preferences, the ball-drop sound whose pitch rises
// through a quick series, the music fade, and the throttled haptics every
// part of the game asks for.
class SoundManager : public engine::MonoBehaviour, public engine::SceneSingleton<SoundManager> {
public:
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::Ref<engine::AudioSource> _AudioEffectsSource;
    // The off marks of the settings buttons.
    engine::Ref<engine::GameObject> _MusicMuteObj;
    engine::Ref<engine::GameObject> _SFXMuteObj;
    engine::Ref<engine::GameObject> _VibratibeMuteObj;
    int _MusicVolume = 0;
    int _SFXVolume = 0;
    bool _Vibration = false;
    std::shared_ptr<engine::AudioClip> _MeltSound;
    float _MeltSoundVol = 0.5f;
    std::shared_ptr<engine::AudioClip> _CleanSound;
    float _CleanSoundVol = 0.5f;
    std::shared_ptr<engine::AudioClip> _DropSound;
    float _DropSoundVol = 0.25f;
    std::shared_ptr<engine::AudioClip> _Applause;
    std::shared_ptr<engine::AudioClip> _CoinCollect;
    MinMaxFloat _PitchRange{1.0f, 1.5f};
    float pitchStep = 0.1f;
    float comboTime = 0.2f;
    float _BallSoundInterval = 0.1f;
    float _VibrateInterval = 0.1f;

    void Awake() override;
    void Start() override;

    void SetVolumeLevels();
    void SetVibration();
    // The settings buttons.
    void SwitchMusicVolume();
    void SwitchSFXVolume();
    void SwitchVibration();

    void PlayMainMusic();
    void FadeOutMainMusic(float time);
    void ResetMusicVolume();

    void PlayBallSound();
    // Two independent throttles, so one tool may pulse through both.
    void Vibrate(HapticType type);
    void PlayVibration(HapticType type);
    void VibrateOnUIClick();

private:
    engine::Routine FadeMusic(float time);
    void ShowMark(const engine::Ref<engine::GameObject>& mark, bool shown);
    void StartMusic();
    void StopMusic();
    bool Throttle(float& lastTime);

    int ballCombo = 0;
    // Negative until the first sound, so the very first one always plays.
    float lastBallSound = -1000.0f;
    float lastVibrateTime = -1000.0f;
    float lastVibrationTime = -1000.0f;
    engine::Coroutine fadeRoutine;
    float timeAtStartOfFade = 0.0f;
};

}  // namespace game
