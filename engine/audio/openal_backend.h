#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Voices as OpenAL sources, 2D (relative to the listener, no attenuation).
// Either on a sound device, mixed by OpenAL's own thread, or on a loopback
// device that mixes exactly one frame's worth of samples at the end of each
// frame into memory, which makes it deterministic and independent of any
// sound card. Each clip is uploaded once and released when no one holds it.
class OpenAlBackend : public AudioBackend {
public:
    // Null with `error` set when the device cannot be opened. An empty name
    // is the default device; when no sound output can exist on this machine
    // (no sound card and no sound server) OpenAL is not touched at all. The
    // sound system's own complaints while opening are kept off the terminal.
    static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& deviceName,
                                                     std::string& error);
    // Null with `error` set when the loopback extension is missing.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency, std::string& error);
    ~OpenAlBackend() override;

    std::string name() const override;
    VoiceHandle StartVoice(const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
                           float gain, float pitch, bool loop) override;
    void SetVoice(VoiceHandle voice, float gain, float pitch, bool loop) override;
    void SetVoicePaused(VoiceHandle voice, bool paused) override;
    void SeekVoice(VoiceHandle voice, float seconds) override;
    void StopVoice(VoiceHandle voice) override;
    void EndFrame(float unscaledSeconds) override;

    bool loopback() const;
    int frequency() const;
    // Loopback: the stereo interleaved samples mixed since the last call,
    // at most the last few seconds.
    std::vector<float> TakeRendered();

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
