#pragma once

#include <functional>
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

// The tools whose loops play on the effects source while they work.
enum class ToolSound { Melt, Fan };

// The game's music and effects sources, the three switches of the settings
// menu with their stored preferences, the ball-drop sound whose pitch rises
// through a quick series, the music of each level and its fade at the finish,
// the loops of the melt tool and the cleaner's fan, and the throttled
// haptics every part of the game asks for.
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
    // The music of level n; null while it is still being made, and the
    // music then starts the moment it is there. Unset: the music source's
    // own clip plays on every level.
    std::function<std::shared_ptr<engine::AudioClip>(int level)> _LevelMusic;
    // The tool loops' pitch from idle to full work; their volume runs from
    // kIdleToolVolume times the loop's volume up to the loop's volume.
    MinMaxFloat _MeltPitch{0.85f, 1.2f};
    MinMaxFloat _FanPitch{0.55f, 1.2f};
    static constexpr float kIdleToolVolume = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetVolumeLevels();
    void SetVibration();
    // The settings buttons.
    void SwitchMusicVolume();
    void SwitchSFXVolume();
    void SwitchVibration();

    void PlayMainMusic();
    void FadeOutMainMusic(float time);
    void ResetMusicVolume();
    // A level begins: its own music, from the start, at full volume.
    void StartLevelMusic(int level);
    // One coin of a burst: on the music source, whose pitch never changes,
    // at the effects volume.
    void PlayCoinCollect();

    // Every frame a tool works, with how hard (0 idle .. 1 full: the melt
    // tool's speed, the fan's spin); its loop starts on the first call.
    void ToolWorking(ToolSound tool, float effort);
    // The tool is let go or put away: its loop stops.
    void ToolStopped(ToolSound tool);
    // The loop's effort as heard: it follows the tool's within a few frames.
    float toolEffort() const { return heardEffort; }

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
    bool TakeLevelMusic();
    const std::shared_ptr<engine::AudioClip>& LoopOf(ToolSound tool) const;

    int ballCombo = 0;
    // Negative until the first sound, so the very first one always plays.
    float lastBallSound = -1000.0f;
    float lastVibrateTime = -1000.0f;
    float lastVibrationTime = -1000.0f;
    engine::Coroutine fadeRoutine;
    float timeAtStartOfFade = 0.0f;
    // The level whose music is still being made; 0 when none waits.
    int musicAwaited = 0;
    float heardEffort = 0.0f;
};

}  // namespace game
