/*
 * Carries the load, retry and show cycle that the full-screen ad units have in common.
 * ListenToUnit ties a unit to the mediation's events: a load resets the failure count, a failed
 * load posts a delayed retry, and a hidden or failed show raises the after-show event and loads
 * again. The before and after events live in resettable state, one pair for all units.
 */
#include "game/publisher_sdk/fullscreen_ad_type.h"

#include <algorithm>
#include <sstream>

#include "engine/core/debug.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace Kestrel {

namespace {

struct ShowEvents {
    Event<> before;
    Event<> after;
};

ShowEvents& Events() { return ResettableState<ShowEvents>("kestrel-fullscreen-events"); }

}  // namespace

FullscreenAdType::FullscreenAdType(const AdSettings& settings) : AdTypeBase(settings) {}

Event<>& FullscreenAdType::OnBeforeShow() { return Events().before; }

Event<>& FullscreenAdType::OnAfterShow() { return Events().after; }

void FullscreenAdType::CallOnBeforeShow() { Events().before(); }

void FullscreenAdType::CallOnAfterShow() { Events().after(); }

void FullscreenAdType::OnLoaded() { _retryAttempt = 0; }

void FullscreenAdType::OnLoadFailed() {
    // Counted before the delay is worked out: the first failure waits 1 * 25 = 25 seconds, the
    // third 75, and the tenth and later ones 250.
    _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
    const float seconds = static_cast<float>(_retryAttempt) * RetryInterval;
    std::ostringstream line;
    line << "[TRELLIS] " << name() << " ad failed to load, retrying in " << seconds << " seconds";
    Debug::Log(line.str());
    // The retry holds only a weak pointer, so it neither keeps the unit alive nor calls Load on
    // one that is gone.
    std::weak_ptr<FullscreenAdType*> unit = self_;
    retries_.Post(seconds, [unit] {
        if (const std::shared_ptr<FullscreenAdType*> alive = unit.lock()) (*alive)->Load();
    });
}

// Replacing the shared pointer drops the one the waiting retries watch, so their lock() fails; a
// retry posted afterwards would watch the new pointer and still run.
void FullscreenAdType::CancelRetries() { self_ = std::make_shared<FullscreenAdType*>(this); }

void FullscreenAdType::ListenToUnit(AdCallbacks& events, const std::string& unitId) {
    // The events carry the ads of other units too, hence the id check in each handler. The
    // handlers capture this, so StopListeningToUnit must run before the unit is destroyed.
    loaded_ = events.OnAdLoaded.Add([this, unitId](const std::string& unit, const AdInfo&) {
        if (unit == unitId) OnLoaded();
    });
    loadFailed_ =
        events.OnAdLoadFailed.Add([this, unitId](const std::string& unit, const AdError&) {
            if (unit == unitId) OnLoadFailed();
        });
    displayFailed_ = events.OnAdDisplayFailed.Add(
        [this, unitId](const std::string& unit, const AdError&, const AdInfo&) {
            if (unit == unitId) OnShowEnded();
        });
    hidden_ = events.OnAdHidden.Add([this, unitId](const std::string& unit, const AdInfo&) {
        if (unit == unitId) OnShowEnded();
    });
}

void FullscreenAdType::StopListeningToUnit(AdCallbacks& events) {
    events.OnAdLoaded.Remove(loaded_);
    events.OnAdLoadFailed.Remove(loadFailed_);
    events.OnAdDisplayFailed.Remove(displayFailed_);
    events.OnAdHidden.Remove(hidden_);
}

void FullscreenAdType::OnShowEnded() {
    // Raised before the next load, so the game is resumed first.
    CallOnAfterShow();
    Load();
}

}  // namespace Kestrel
