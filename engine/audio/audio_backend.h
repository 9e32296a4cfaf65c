#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip;

// What turns voices into sound. AudioSystem keeps the playback model (which
// voices exist, where each one is in its clip) and tells the backend about
// every change, so a backend never decides when a sound ends.
class AudioBackend {
public:
    using VoiceHandle = int;

    virtual ~AudioBackend() = default;

    virtual std::string name() const = 0;
    // Starts `clip` at `offsetSeconds`; returns a handle, or -1 if the backend
    // could not make a voice (the sound is then silent but still tracked).
    virtual VoiceHandle StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                   float offsetSeconds, float gain, float pitch, bool loop) = 0;
    virtual void SetVoice(VoiceHandle voice, float gain, float pitch, bool loop) = 0;
    virtual void SetVoicePaused(VoiceHandle voice, bool paused) = 0;
    virtual void SeekVoice(VoiceHandle voice, float seconds) = 0;
    virtual void StopVoice(VoiceHandle voice) = 0;
    // Once per frame after the voices were updated, with the frame's
    // unscaled duration.
    virtual void EndFrame(float /*unscaledSeconds*/) {}
};

}  // namespace engine
