#pragma once

#include "services/haptics/haptics.h"

struct _SDL_GameController;

// Rumbles the first connected SDL game controller. SDL's controller
// subsystem starts on the first request, so runs that never vibrate never
// open it; controllers plugged in later are picked up by the next request.
// An open controller stays open for the rest of the run (SDL_Quit closes it).
class ControllerRumble {
public:
    ControllerRumble() = default;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // False when no controller is connected or it cannot rumble.
    bool Play(HapticType type);

private:
    bool EnsureSubsystem();
    _SDL_GameController* FindController();

    bool subsystemTried_ = false;
    bool subsystemReady_ = false;
    _SDL_GameController* controller_ = nullptr;
};
