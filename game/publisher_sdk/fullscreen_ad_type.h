#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/publisher_sdk/ad_type_base.h"
#include "services/ads/ad_types.h"
#include "services/simulation/sdk_dispatcher.h"

namespace Kestrel {

// What interstitials and rewarded videos share: the events raised around
// every full-screen ad (the game pauses on the first and resumes on the
// second) and the retries of failed loads, 25 seconds more for each failure
// in a row up to 250.
class FullscreenAdType : public AdTypeBase {
public:
    static constexpr int MaxRetryCount = 10;
    static constexpr float RetryInterval = 25.0f;

    explicit FullscreenAdType(const AdSettings& settings);

    // One pair for every full-screen unit; a reset of the runtime empties it.
    static engine::Event<>& OnBeforeShow();
    static engine::Event<>& OnAfterShow();

    int retryAttempt() const { return _retryAttempt; }

protected:
    static void CallOnBeforeShow();
    static void CallOnAfterShow();

    virtual void Load() = 0;
    // The unit's name in log lines ("Interstitial", "Rewarded").
    virtual const char* name() const = 0;
    void OnLoaded();
    void OnLoadFailed();
    // Stops the retries still waiting.
    void CancelRetries();
    // The unit's own load, display-failure and hidden events (those naming
    // `unitId`), while the unit lives; a show that failed or ended raises
    // the after-show event and loads the next ad.
    void ListenToUnit(AdCallbacks& events, const std::string& unitId);
    void StopListeningToUnit(AdCallbacks& events);
    void OnShowEnded();

    int _retryAttempt = 0;
    bool disposed_ = false;

private:
    engine::Event<>::Token loaded_ = 0;
    engine::Event<>::Token loadFailed_ = 0;
    engine::Event<>::Token displayFailed_ = 0;
    engine::Event<>::Token hidden_ = 0;
    SdkDispatcher retries_{"Kestrel.FullscreenAdRetry"};
    // Shared with each waiting retry, which does nothing once the unit is
    // gone.
    std::shared_ptr<FullscreenAdType*> self_ = std::make_shared<FullscreenAdType*>(this);
};

}  // namespace Kestrel
