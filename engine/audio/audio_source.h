#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

// Plays clips. The fields are read again every frame, so changing volume,
// pitch, loop or mute affects sounds that are already playing, one-shots
// included. Sounds play on unscaled time: a paused game (timeScale 0) does
// not stop them; AudioListener::SetPause does. Playback is tracked by the
// engine itself, so isPlaying() and time() behave the same with a real
// device, the loopback renderer or no audio at all. A copy (Instantiate)
// takes the settings, not the sounds that are playing.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, clamped to 0.01..3
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // Sounds are always 2D; kept so configured scenes read as they are set.
    float spatialBlend = 0.0f;

    // Plays `clip` from the start, replacing what Play started before.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once on top of whatever plays, at volume * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // True while the clip or any one-shot of this source is sounding; false
    // while the source is paused (but true during AudioListener's pause).
    bool isPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
};

}  // namespace engine
