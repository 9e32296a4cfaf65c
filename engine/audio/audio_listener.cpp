#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) {
    State().volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) { State().paused = paused; }

}  // namespace engine
