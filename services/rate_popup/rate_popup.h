#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"

// Lets headless runs answer the prompt by themselves.
struct RatePopupSimulation {
    float autoAnswerSeconds = -1.0f;  // < 0: wait for the player
    int autoStars = 0;                // 0 closes without rating
};

struct RatePopupCall {
    float time = 0.0f;
    std::string method;
    int stars = 0;
};

// The simulated rate-popup package: a rating prompt with five stars and a
// close control. The game opens it with a forced show (the package's own
// timing rules are bypassed); OnClosed is raised on the main thread, from
// the engine's routine scheduler, after the prompt has gone away.
class RatePopup {
public:
    static constexpr int kMaxStars = 5;

    // A reset of the runtime empties it.
    static engine::Event<>& OnClosed();

    static void SetSimulation(const RatePopupSimulation& simulation);

    static void ForceShow();
    static bool isShowing();
    // The player's answers; false when no prompt is open (or, for Rate, the
    // stars are not 1..kMaxStars).
    static bool Rate(int stars);
    static bool Close();

    // 0 until the player rated.
    static int lastRating();
    static int shownCount();
    static const std::vector<RatePopupCall>& calls();
};
