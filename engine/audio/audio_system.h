#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// One sound that started: its clip, the source it plays on (compared, never
// followed: the source may be gone) and whether it was a one-shot.
struct StartedSound {
    std::string clip;
    const AudioSource* source = nullptr;
    bool oneShot = false;
};

enum class AudioBackendKind {
    // No sound; playback is still tracked in time.
    Null,
    // The sound card through OpenAL (the default device or a named one).
    Device,
    // OpenAL mixing into memory, one frame's worth of samples per frame:
    // deterministic, needs no sound card; tests listen to it.
    Loopback,
};

// Owns the backend and the playback model: every voice (a clip sounding for
// a source), where it is in its clip, when it ends. Voices advance by the
// frame's unscaled time at the end of each frame, so a clip of length L that
// is started in some frame has ended L seconds of frames later, with any
// backend. Until Initialize is called the null backend is used.
class AudioSystem {
public:
    // Switches to `kind`, stopping every voice. A device that cannot be opened
    // (or no sound card at all) gives the null backend and one log line; so
    // does a missing loopback extension. Returns the kind in use.
    static AudioBackendKind Initialize(AudioBackendKind kind, const std::string& deviceName = {});
    // Closes the backend; the null backend takes over.
    static void Shutdown();
    static AudioBackendKind backendKind();
    static std::string backendName();

    // Loopback only: the stereo interleaved samples mixed since the last call
    // (at most the last few seconds), and their frequency.
    static std::vector<float> TakeLoopbackOutput();
    static int loopbackFrequency();

    // The voices of AudioSource; engine use.
    static void Play(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale,
                     bool oneShot);
    static void Stop(const AudioSource& owner);
    static void SetPaused(const AudioSource& owner, bool paused);
    static bool IsPlaying(const AudioSource& owner);
    static float MainVoiceTime(const AudioSource& owner);
    static void SetMainVoiceTime(const AudioSource& owner, float seconds);
    static int voiceCount();
    // The sounds started since the run began, oldest first, the latest
    // kKeptStarts of them, whatever the backend: with no sound card the game
    // still says what it plays.
    static constexpr std::size_t kKeptStarts = 256;
    static const std::deque<StartedSound>& started();

    // End of frame: pushes the sources' settings to their voices, advances
    // them by `unscaledSeconds` and ends the finished ones.
    static void Update(float unscaledSeconds);
    // Puts Update into the frame and stops every voice on Runtime::Reset.
    static void Install();
};

}  // namespace engine
