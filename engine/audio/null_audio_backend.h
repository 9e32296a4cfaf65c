#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

// No sound at all: headless runs, machines without a sound card. Playback is
// still tracked by AudioSystem, so game logic runs exactly as with sound.
class NullAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    VoiceHandle StartVoice(const std::shared_ptr<const AudioClip>&, float, float, float,
                           bool) override {
        return -1;
    }
    void SetVoice(VoiceHandle, float, float, bool) override {}
    void SetVoicePaused(VoiceHandle, bool) override {}
    void SeekVoice(VoiceHandle, float) override {}
    void StopVoice(VoiceHandle) override {}
};

}  // namespace engine
