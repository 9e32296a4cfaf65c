#include "services/haptics/controller_rumble.h"

#include <SDL.h>

#include <string>

#include "engine/core/debug.h"

using namespace engine;

namespace {

struct RumbleFeel {
    Uint16 lowFrequency;
    Uint16 highFrequency;
    Uint32 milliseconds;
};

// Short, light ticks for selection; longer and stronger towards heavy.
RumbleFeel FeelOf(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return {0x1000, 0x3000, 20};
        case HapticType::LightImpact:
            return {0x3000, 0x5000, 30};
        case HapticType::MediumImpact:
            return {0x7000, 0x8000, 45};
        case HapticType::HeavyImpact:
            return {0xFFFF, 0xC000, 60};
    }
    return {0, 0, 0};
}

}  // namespace

bool ControllerRumble::Play(HapticType type) {
    if (!EnsureSubsystem()) return false;
    _SDL_GameController* controller = FindController();
    if (controller == nullptr) return false;
    const RumbleFeel feel = FeelOf(type);
    return SDL_GameControllerRumble(controller, feel.lowFrequency, feel.highFrequency,
                                    feel.milliseconds) == 0;
}

bool ControllerRumble::EnsureSubsystem() {
    if (subsystemTried_) return subsystemReady_;
    subsystemTried_ = true;
    subsystemReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemReady_) {
        Debug::LogWarning(std::string("[Haptics] game controller support unavailable: ") +
                          SDL_GetError());
    }
    return subsystemReady_;
}

_SDL_GameController* ControllerRumble::FindController() {
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        controller_ = SDL_GameControllerOpen(index);
        if (controller_ != nullptr) break;
    }
    return controller_;
}
