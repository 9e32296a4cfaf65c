#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// Mixed output kept for TakeRendered, in seconds.
constexpr float kRenderedKeepSeconds = 10.0f;

struct Upload {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

// OpenAL's backends (ALSA above all) print to stderr when no card answers;
// the caller reports the outcome in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        if (sink >= 0) {
            dup2(sink, STDERR_FILENO);
            close(sink);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return false;
    const std::string text((std::istreambuf_iterator<char>(cards)),
                           std::istreambuf_iterator<char>());
    return !text.empty() && text.find("no soundcards") == std::string::npos;
}

bool HasSoundServer() {
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return false;
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ignored);
}

// A user who picked OpenAL's drivers knows better than our guess.
bool SoundOutputPossible() {
    return std::getenv("ALSOFT_DRIVERS") != nullptr || HasSoundCard() || HasSoundServer();
}

// Rounds half away from zero, as std::lround does, without its call per
// sample: a level's music is millions of samples, handed over in one frame.
std::vector<std::int16_t> ToPcm16(const AudioClip& clip) {
    const std::span<const float> samples = clip.data();
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float scaled = samples[i] * 32767.0f;
        pcm[i] = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    }
    return pcm;
}

}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 0;
    std::string deviceName;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads;
    std::unordered_map<VoiceHandle, ALuint> sources;
    VoiceHandle nextVoice = 1;
    double owedFrames = 0.0;
    std::vector<float> rendered;

    ~Impl() {
        for (auto& [handle, source] : sources) alDeleteSources(1, &source);
        for (auto& [id, upload] : uploads) alDeleteBuffers(1, &upload.buffer);
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto found = uploads.find(clip->id());
        if (found != uploads.end()) return found->second.buffer;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        const std::vector<std::int16_t> pcm = ToPcm16(*clip);
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        uploads.emplace(clip->id(), Upload{clip, buffer});
        return buffer;
    }

    // A clip no voice holds any more cannot be attached to a source.
    void ReleaseUnusedUploads() {
        std::erase_if(uploads, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
    }

    ALuint Source(VoiceHandle voice) const {
        auto found = sources.find(voice);
        return found == sources.end() ? 0 : found->second;
    }

    void Render(float seconds) {
        owedFrames += static_cast<double>(seconds) * frequency;
        const auto frames = static_cast<ALCsizei>(owedFrames);
        if (frames <= 0) return;
        owedFrames -= frames;
        const std::size_t start = rendered.size();
        rendered.resize(start + static_cast<std::size_t>(frames) * 2);
        renderSamples(device, rendered.data() + start, frames);
        const auto keep = static_cast<std::size_t>(kRenderedKeepSeconds * frequency) * 2;
        if (rendered.size() > keep)
            rendered.erase(rendered.begin(),
                           rendered.begin() + static_cast<std::ptrdiff_t>(rendered.size() - keep));
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName,
                                                         std::string& error) {
    if (deviceName.empty() && !SoundOutputPossible()) {
        error = "no sound card or sound server on this machine";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    {
        QuietStderr quiet;
        impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    }
    const std::string shownName =
        deviceName.empty() ? "the default sound device" : "sound device '" + deviceName + "'";
    if (impl->device == nullptr) {
        error = "could not open " + shownName;
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (impl->context == nullptr || alcMakeContextCurrent(impl->context) != ALC_TRUE) {
        error = "could not start mixing on " + shownName;
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &frequency);
    impl->frequency = frequency;
    const ALCchar* opened = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = opened != nullptr ? opened : deviceName;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "OpenAL has no loopback extension (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || formatSupported == nullptr || impl->renderSamples == nullptr) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    impl->device = openLoopback(nullptr);
    if (impl->device == nullptr ||
        formatSupported(impl->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error = "OpenAL cannot mix stereo float at " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (impl->context == nullptr || alcMakeContextCurrent(impl->context) != ALC_TRUE) {
        error = "could not start mixing on the loopback device";
        return nullptr;
    }
    impl->loopback = true;
    impl->frequency = frequency;
    impl->deviceName = "loopback";
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::string OpenAlBackend::name() const {
    return impl_->loopback ? "OpenAL loopback" : "OpenAL device '" + impl_->deviceName + "'";
}

AudioBackend::VoiceHandle OpenAlBackend::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                                    float offsetSeconds, float gain, float pitch,
                                                    bool loop) {
    const ALuint buffer = impl_->BufferFor(clip);
    if (buffer == 0) return -1;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return -1;
    }
    const VoiceHandle handle = impl_->nextVoice++;
    impl_->sources.emplace(handle, source);
    return handle;
}

void OpenAlBackend::SetVoice(VoiceHandle voice, float gain, float pitch, bool loop) {
    const ALuint source = impl_->Source(voice);
    if (source == 0) return;
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::SetVoicePaused(VoiceHandle voice, bool paused) {
    const ALuint source = impl_->Source(voice);
    if (source == 0) return;
    if (paused) {
        alSourcePause(source);
        return;
    }
    // A source that already ran out would start over if played again.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::SeekVoice(VoiceHandle voice, float seconds) {
    const ALuint source = impl_->Source(voice);
    if (source != 0) alSourcef(source, AL_SEC_OFFSET, seconds);
}

void OpenAlBackend::StopVoice(VoiceHandle voice) {
    auto found = impl_->sources.find(voice);
    if (found == impl_->sources.end()) return;
    alSourceStop(found->second);
    alDeleteSources(1, &found->second);
    impl_->sources.erase(found);
}

void OpenAlBackend::EndFrame(float unscaledSeconds) {
    if (impl_->loopback) impl_->Render(unscaledSeconds);
    impl_->ReleaseUnusedUploads();
}

bool OpenAlBackend::loopback() const { return impl_->loopback; }

int OpenAlBackend::frequency() const { return impl_->frequency; }

std::vector<float> OpenAlBackend::TakeRendered() { return std::exchange(impl_->rendered, {}); }

}  // namespace engine
