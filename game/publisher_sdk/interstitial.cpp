/*
 * Loads an interstitial, shows it when it is ready and the interval has passed, and loads the next
 * one through the base class once it closes. The interval is measured in real time from a
 * timestamp that the hidden events renew. Dispose undoes the subscriptions and stops further
 * loading.
 */
#include "game/publisher_sdk/interstitial.h"

#include <sstream>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/ads/ad_mediation.h"

using namespace engine;

namespace Kestrel {

Interstitial::Interstitial(const AdSettings& settings) : FullscreenAdType(settings) {
    Debug::Log("[TRELLIS] Createing Interstitial Ad");
    AdCallbacks& events = AdMediation::interstitialEvents();
    const std::string id = adUnitID();
    ListenToUnit(events, id);
    hiddenTimer_ = events.OnAdHidden.Add([this, id](const std::string& unit, const AdInfo&) {
        if (unit == id) RestartTimer();
    });
    if (_settings.resetTimerOnRewarded) {
        // There is no unit check here: the close of any rewarded video restarts the wait.
        rewardedHiddenTimer_ = AdMediation::rewardedEvents().OnAdHidden.Add(
            [this](const std::string&, const AdInfo&) { RestartTimer(); });
    }
    // Comes after the subscriptions, so the result of this first load is heard.
    Load();
}

bool Interstitial::IsReady() { return AdMediation::IsInterstitialReady(adUnitID()); }

void Interstitial::Load() {
    // The disposed flag also stops a Load that arrives after Dispose, and a ready ad is not
    // requested again.
    if (disposed_ || IsReady()) return;
    AdMediation::LoadInterstitial(adUnitID());
}

bool Interstitial::Show() {
    if (!IsReady()) {
        Debug::Log("[TRELLIS] Interstitial ad is not loaded yet");
        Load();
        return false;
    }
    // With an interval of 30 and a last close at 100, due is 130: a call at 110 is refused with 20
    // seconds to wait, one at 130 passes.
    const float due = _lastInterstitialTimestamp + interval();
    const float now = Time::realtimeSinceStartup();
    if (now < due) {
        std::ostringstream line;
        line << "[TRELLIS] You are trying to show interstitial ad too frequently.\nPlease wait "
             << (due - now) << " seconds before showing another Interstitial";
        Debug::Log(line.str());
        return false;
    }
    // Raised only after both refusals, since a pause without a show would have no closing event to
    // end it.
    CallOnBeforeShow();
    Debug::Log("[TRELLIS] Show Interstitial");
    AdMediation::ShowInterstitial(adUnitID());
    return true;
}

void Interstitial::RestartTimer() { _lastInterstitialTimestamp = Time::realtimeSinceStartup(); }

void Interstitial::Dispose() {
    Debug::Log("[TRELLIS] Disposing Interstitial Ad");
    disposed_ = true;
    CancelRetries();
    AdCallbacks& events = AdMediation::interstitialEvents();
    StopListeningToUnit(events);
    events.OnAdHidden.Remove(hiddenTimer_);
    // Token 0 means that the rewarded event was not subscribed to in the constructor.
    if (rewardedHiddenTimer_ != 0)
        AdMediation::rewardedEvents().OnAdHidden.Remove(rewardedHiddenTimer_);
}

}  // namespace Kestrel
