#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

// As in the engine the game was written for, a switched-off source stays
// silent and says so.
bool CanPlay(const AudioSource& source) {
    if (source.isLive()) return true;
    Debug::LogWarning("AudioSource: cannot play a disabled audio source", &source);
    return false;
}

}  // namespace

void AudioSource::Play() {
    if (CanPlay(*this)) AudioSystem::Play(*this, clip, 1.0f, false);
}

void AudioSource::Stop() { AudioSystem::Stop(*this); }

void AudioSource::Pause() { AudioSystem::SetPaused(*this, true); }

void AudioSource::UnPause() { AudioSystem::SetPaused(*this, false); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShot == nullptr) {
        Debug::LogWarning("AudioSource::PlayOneShot was called without a clip", this);
        return;
    }
    if (CanPlay(*this)) AudioSystem::Play(*this, std::move(oneShot), volumeScale, true);
}

bool AudioSource::isPlaying() const { return AudioSystem::IsPlaying(*this); }

float AudioSource::time() const { return AudioSystem::MainVoiceTime(*this); }

void AudioSource::SetTime(float seconds) { AudioSystem::SetMainVoiceTime(*this, seconds); }

void AudioSource::OnEngineEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnEngineDisable() { Stop(); }

void AudioSource::OnEngineDestroy() { Stop(); }

}  // namespace engine
