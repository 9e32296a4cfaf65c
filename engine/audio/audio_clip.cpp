#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/debug.h"

namespace engine {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool ValidLayout(const std::string& name, std::size_t sampleCount, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("AudioClip '" + name + "': " + std::to_string(channels) +
                        " channels (only mono or stereo are played)");
        return false;
    }
    if (frequency < 1000 || frequency > 192000) {
        Debug::LogError("AudioClip '" + name + "': frequency " + std::to_string(frequency) +
                        " Hz is outside 1000..192000");
        return false;
    }
    if (sampleCount == 0 || sampleCount % static_cast<std::size_t>(channels) != 0) {
        Debug::LogError("AudioClip '" + name + "': " + std::to_string(sampleCount) +
                        " samples do not make whole frames of " + std::to_string(channels) +
                        " channels");
        return false;
    }
    return true;
}

float CleanSample(float sample) {
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<float> data, int channels, int frequency)
    : name(std::move(clipName)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      id_(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved,
                                             int channels, int frequency) {
    if (!ValidLayout(name, interleaved.size(), channels, frequency)) return nullptr;
    std::transform(interleaved.begin(), interleaved.end(), interleaved.begin(), CleanSample);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::CreatePcm16(std::string name,
                                                  const std::vector<std::int16_t>& interleaved,
                                                  int channels, int frequency) {
    std::vector<float> samples(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    return Create(std::move(name), std::move(samples), channels, frequency);
}

}  // namespace engine
