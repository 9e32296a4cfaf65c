#include "services/rate_popup/rate_popup.h"

#include <functional>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/rate_popup/rate_prompt_view.h"
#include "services/simulation/resettable_state.h"
#include "services/simulation/sdk_dispatcher.h"

using namespace engine;

namespace {

struct Session {
    RatePopupSimulation simulation;
    bool showing = false;
    // Tells an automatic answer which prompt it was made for.
    int shownCount = 0;
    int lastRating = 0;
    std::vector<RatePopupCall> calls;
    Event<> onClosed;
    SdkDispatcher dispatcher{"RatePopup"};
};

Session& S() { return ResettableState<Session>("rate-popup"); }

void Post(float seconds, std::function<void()> callback) {
    S().dispatcher.Post(seconds, std::move(callback));
}

void Record(const std::string& method, int stars = 0) {
    S().calls.push_back({Time::realtimeSinceStartup(), method, stars});
}

// The prompt goes at once; its listeners hear about it on the next frame.
void Dismiss() {
    S().showing = false;
    Post(0.0f, [] { S().onClosed(); });
}

void AnswerAutomatically(int prompt) {
    if (!S().showing || S().shownCount != prompt) return;
    if (S().simulation.autoStars > 0) {
        RatePopup::Rate(S().simulation.autoStars);
    } else {
        RatePopup::Close();
    }
}

}  // namespace

Event<>& RatePopup::OnClosed() { return S().onClosed; }

void RatePopup::SetSimulation(const RatePopupSimulation& simulation) {
    S().simulation = simulation;
    if (simulation.autoStars < 0 || simulation.autoStars > kMaxStars) {
        Debug::LogWarning("[RatePopup] automatic rating " + std::to_string(simulation.autoStars) +
                          " is not 0..5; closing without rating instead");
        S().simulation.autoStars = 0;
    }
}

void RatePopup::ForceShow() {
    Record("ForceShow");
    if (S().showing) {
        Debug::LogWarning("[RatePopup] the rating prompt is already open");
        return;
    }
    S().showing = true;
    RatePromptView::Ensure();
    const int prompt = ++S().shownCount;
    if (S().simulation.autoAnswerSeconds >= 0.0f) {
        Post(S().simulation.autoAnswerSeconds, [prompt] { AnswerAutomatically(prompt); });
    }
}

bool RatePopup::isShowing() { return S().showing; }

bool RatePopup::Rate(int stars) {
    Record("Rate", stars);
    if (!S().showing) return false;
    if (stars < 1 || stars > kMaxStars) {
        Debug::LogError("[RatePopup] a rating of " + std::to_string(stars) + " stars is not 1..5");
        return false;
    }
    S().lastRating = stars;
    Dismiss();
    return true;
}

bool RatePopup::Close() {
    Record("Close");
    if (!S().showing) return false;
    Dismiss();
    return true;
}

int RatePopup::lastRating() { return S().lastRating; }

int RatePopup::shownCount() { return S().shownCount; }

const std::vector<RatePopupCall>& RatePopup::calls() { return S().calls; }
