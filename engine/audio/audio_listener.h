#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// The ears of the scene. Sounds are 2D, so the listener's place does not
// matter; what it carries is the master volume and the global pause, which
// apply to every source whether or not a listener component exists.
class AudioListener : public Behaviour {
public:
    // Master volume 0..1.
    static float volume();
    static void SetVolume(float volume);
    // Freezes every voice where it is, independently of Time::timeScale.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
