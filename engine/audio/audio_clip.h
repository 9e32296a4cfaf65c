#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved samples, one or two channels, at a
// fixed frequency. Clips never change after creation, so a backend may upload
// one once and share it between every source that plays it. Clips are shared
// through std::shared_ptr; a voice keeps its clip alive while it plays.
class AudioClip {
public:
    // Returns null (with one log line) for a bad channel count, frequency or
    // sample count. Float samples are clamped to -1..1.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved,
                                             int channels, int frequency);
    static std::shared_ptr<AudioClip> CreatePcm16(std::string name,
                                                  const std::vector<std::int16_t>& interleaved,
                                                  int channels, int frequency);

    std::string name;

    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    std::span<const float> data() const { return data_; }
    // Unique over the program's life; backends key their uploads on it.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string clipName, std::vector<float> data, int channels, int frequency);

    std::vector<float> data_;
    int channels_;
    int frequency_;
    std::uint64_t id_;
};

}  // namespace engine
