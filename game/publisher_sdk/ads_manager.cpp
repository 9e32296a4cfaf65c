/*
 * Creates the ad units and routes the game's requests to them, with all state in one resettable
 * record. Initialize and PrepareManager may come in either order: once both have run, a routine
 * makes the banner, interstitial and rewarded units in the configured order, then the audio ad,
 * then the billboard ads, and finally raises OnInitialized. A request for a unit that does not
 * exist is logged and refused. Disabling a format disposes of its unit and clears its flag, so a
 * later creation step skips it.
 */
#include "game/publisher_sdk/ads_manager.h"

#include <memory>
#include <optional>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/render/camera.h"
#include "game/publisher_sdk/audio_ad.h"
#include "game/publisher_sdk/banner.h"
#include "game/publisher_sdk/billboard_ads.h"
#include "game/publisher_sdk/interstitial.h"
#include "game/publisher_sdk/privacy_flags.h"
#include "game/publisher_sdk/rewarded.h"
#include "game/publisher_sdk/sdk_event_record.h"
#include "services/ads/ad_mediation.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace Kestrel {

namespace {

struct ManagerState {
    Event<> onInitialized;
    Event<> onRewardedAdLoaded;
    // Set as soon as Initialize is accepted, possibly long before any unit exists; `finished`
    // marks the end of the whole sequence.
    bool isInitialized = false;
    // True between an Initialize that found no settings and the PrepareManager that supplies them.
    bool waitingForSettings = false;
    bool finished = false;
    // Empty until PrepareManager runs. The creation steps dereference it unchecked, which holds
    // because the sequence starts after it is filled.
    std::optional<AdSettings> settings;
    AdType activeAdTypes = AdType::All;
    std::unique_ptr<Interstitial> interstitial;
    std::unique_ptr<Rewarded> rewarded;
    std::unique_ptr<Banner> banner;
    std::unique_ptr<AudioAd> audioAd;
    std::unique_ptr<BillboardAds> billboardAds;
    // Subscription token for the rewarded-loaded forwarder, kept so that DisableRewarded can
    // remove it.
    std::size_t rewardedLoadedForward = 0;
    // Owns the initialisation's waits; gone with a reset.
    std::unique_ptr<Object> sequenceOwner;
};

// Units are destroyed before the state is put back, so their unsubscribing
// destructors never meet emptied events.
ManagerState& S() { return ResettableState<ManagerState>("kestrel-ads-manager"); }

// Indexed by creation index (0 banner, 1 interstitial, 2 rewarded), so the order must agree with
// CreationIndexAt and RunCreationStep.
constexpr const char* kStepNames[] = {"CreateBanner", "CreateInterstitial", "CreateRewarded"};
// Indexed by position in the configured order, not by format.
constexpr const char* kOrdinals[] = {
    "[TRELLIS] First Ad type: ", "[TRELLIS] Second Ad Type: ", "[TRELLIS] Third Ad Type: "};

// A stored number can be cast to the enum without matching any enumerator. Unpacking it would go
// wrong: 0 gives banner three times, and a two-bit group of 3 would index past the end of
// kStepNames.
bool IsKnownOrder(AdInitializationOrder order) {
    switch (order) {
        case AdInitializationOrder::Inter_Reward_Banner:
        case AdInitializationOrder::Inter_Banner_Reward:
        case AdInitializationOrder::Reward_Inter_Banner:
        case AdInitializationOrder::Reward_Banner_Inter:
        case AdInitializationOrder::Banner_Inter_Reward:
        case AdInitializationOrder::Banner_Reward_Inter:
            return true;
    }
    return false;
}

}  // namespace

Event<>& AdsManager::OnInitialized() { return S().onInitialized; }
Event<>& AdsManager::OnRewardedAdLoaded() { return S().onRewardedAdLoaded; }
Event<>& AdsManager::OnBeforeInterstitial() { return FullscreenAdType::OnBeforeShow(); }
Event<>& AdsManager::OnAfterInterstitial() { return FullscreenAdType::OnAfterShow(); }
Event<>& AdsManager::OnBeforeRewarded() { return FullscreenAdType::OnBeforeShow(); }
Event<>& AdsManager::OnAfterRewarded() { return FullscreenAdType::OnAfterShow(); }

std::string& AdsManager::US_PRIVACY_STRING() { return PrivacyFlags::usPrivacyString(); }
bool& AdsManager::HAS_USER_CONSENT() { return PrivacyFlags::hasUserConsent(); }

bool AdsManager::isInitialized() { return S().isInitialized; }
bool AdsManager::isInitializationFinished() { return S().finished; }
AdType AdsManager::activeAdTypes() { return S().activeAdTypes; }
// Null until PrepareManager has stored settings.
const AdSettings* AdsManager::settings() { return S().settings ? &*S().settings : nullptr; }
Interstitial* AdsManager::interstitial() { return S().interstitial.get(); }
Rewarded* AdsManager::rewarded() { return S().rewarded.get(); }
Banner* AdsManager::banner() { return S().banner.get(); }
AudioAd* AdsManager::audioAd() { return S().audioAd.get(); }

// Stores a checked copy, leaving the caller's settings untouched, and resumes an Initialize that
// was waiting for it.
void AdsManager::PrepareManager(const AdSettings& settings) {
    Debug::Log("[TRELLIS] Preparing Ads Manager");
    AdSettings checked = settings;
    if (!IsKnownOrder(checked.adInitializationOrder)) {
        Debug::LogWarning("[TRELLIS] Ad initialization order " +
                          std::to_string(static_cast<int>(checked.adInitializationOrder)) +
                          " is not a known order; using Banner_Inter_Reward");
        checked.adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
    }
    S().settings = std::move(checked);
    // The flag drops before the sequence starts, so a further PrepareManager replaces the settings
    // without starting a second sequence.
    if (S().waitingForSettings) {
        S().waitingForSettings = false;
        ContinueInitialization();
    }
}

// The first call wins: the flag is set before the settings are looked at, so a second call is
// refused even while the first still waits, and its set of ad types is ignored.
void AdsManager::Initialize(AdType activeAdTypes) {
    if (S().isInitialized) {
        Debug::LogWarning("[TRELLIS] AdsManager is already initialized!");
        return;
    }
    S().isInitialized = true;
    Debug::Log("[TRELLIS] Initializing AdsManager..");
    S().activeAdTypes = activeAdTypes;
    if (!S().settings) {
        Debug::Log(
            "[TRELLIS] Ads Manager is not prepared. It will continue initialization after "
            "settings are loaded.");
        S().waitingForSettings = true;
        return;
    }
    ContinueInitialization();
}

void AdsManager::ContinueInitialization() {
    // An empty std::function throws when called, hence the test before the call. For a player
    // without ads the set given to Initialize is replaced by rewarded alone, which makes the
    // banner and interstitial steps skip themselves.
    if (S().settings->IsNoAds && S().settings->IsNoAds()) S().activeAdTypes = AdType::Rewarded;
    if (!S().sequenceOwner) S().sequenceOwner = std::make_unique<Object>("Kestrel.AdsManager");
    RoutineScheduler::Start(S().sequenceOwner.get(), InitializationSequence());
}

// Returns whether the step made a unit. The result stays false when the step throws, so the
// sequence moves straight on to the next position without a wait.
bool AdsManager::RunCreationStep(int step) {
    bool created = false;
    // An error inside a step ends nothing but that step, and is logged.
    Debug::Guarded("[TRELLIS] Ads Manager initialization", nullptr, [&] {
        created = step == 0 ? CreateBanner() : step == 1 ? CreateInterstitial() : CreateRewarded();
    });
    return created;
}

// Walks the packed order one position at a time. For Banner_Inter_Reward, 84 >> 7 is 0, 84 >> 4 is
// 5 and 84 >> 1 is 42; the low two bits of these are 0, 1 and 2, so banner, interstitial and
// rewarded follow in turn.
Routine AdsManager::InitializationSequence() {
    // Delay and order are read before the first wait and stay fixed for the run, while the
    // creation steps read whatever settings are stored when they execute.
    const float delay = S().settings->delay;
    const AdInitializationOrder order = S().settings->adInitializationOrder;
    for (int position = 0; position < 3; ++position) {
        const int step = CreationIndexAt(order, position);
        // A skipped step keeps its position: without a banner in the default order, the
        // interstitial is still logged as the second type.
        if (!RunCreationStep(step)) continue;
        Debug::Log(std::string(kOrdinals[position]) + kStepNames[step]);
        SdkEventRecord::Append("create", {{"step", std::string(kStepNames[step])}});
        co_await WaitForSecondsRealtime{delay};
    }
    // The audio ad has no place in the packed order, so it follows the three formats whatever that
    // order is.
    if (CreateAudioAd()) {
        Debug::Log("[TRELLIS] Creating audio ad");
        SdkEventRecord::Append("create", {{"step", std::string("CreateAudioAd")}});
        co_await WaitForSecondsRealtime{delay};
    }
    if (S().settings->initializeBillboardAdsOnAwake) {
        Debug::Log("[TRELLIS] Creating billboard ads");
        // The main camera is looked up here, after the waits, so it is the one current at this
        // moment.
        CreateBillboardAds(Camera::main());
    }
    FinishInitialization();
}

// `finished` is set first, so a subscriber that asks isInitializationFinished gets true. The event
// is emptied before the copy is called, which makes it one-shot and lets a subscriber touch the
// live event without disturbing this pass.
void AdsManager::FinishInitialization() {
    S().finished = true;
    const Event<> subscribers = S().onInitialized;
    S().onInitialized.Clear();
    subscribers();
}

// Returns true when a unit was made, which is what earns the pause in the sequence. An existing
// unit, an inactive format or an empty unit ID gives false; the interstitial and rewarded steps
// follow the same pattern.
bool AdsManager::CreateBanner() {
    if (S().banner) {
        Debug::LogWarning("[TRELLIS] Banner is already initialized!");
        return false;
    }
    if (!HasFlag(S().activeAdTypes, AdType::Banner) || !S().settings->HasBannerAdUnitID()) {
        Debug::Log("[TRELLIS] Skipping banner initialization");
        return false;
    }
    S().banner = std::make_unique<Banner>(*S().settings);
    return true;
}

bool AdsManager::CreateInterstitial() {
    if (S().interstitial) {
        Debug::LogWarning("[TRELLIS] Interstitial is already initialized!!");
        return false;
    }
    if (!HasFlag(S().activeAdTypes, AdType::Interstitial) ||
        !S().settings->HasInterstitialAdUnitID()) {
        Debug::Log("[TRELLIS] Skipping intersitial initialization");
        return false;
    }
    S().interstitial = std::make_unique<Interstitial>(*S().settings);
    return true;
}

bool AdsManager::CreateRewarded() {
    if (S().rewarded) {
        Debug::LogWarning("[TRELLIS] Rewarded is already initialized!");
        return false;
    }
    if (!HasFlag(S().activeAdTypes, AdType::Rewarded) || !S().settings->HadRewardedAdUnitID()) {
        Debug::Log("[TRELLIS] Skipping rewarded initialization");
        return false;
    }
    S().rewarded = std::make_unique<Rewarded>(*S().settings);
    // The ID is captured by value, so the filter keeps matching the unit created here even if
    // PrepareManager later stores other settings. Loads reported for other rewarded units are not
    // passed on.
    const std::string id = S().settings->rewardedAdUnitId();
    S().rewardedLoadedForward =
        AdMediation::rewardedEvents().OnAdLoaded.Add([id](const std::string& unit, const AdInfo&) {
            if (unit == id) S().onRewardedAdLoaded();
        });
    return true;
}

bool AdsManager::CreateAudioAd() {
    // AdType has no flag for audio, so narrowing the active set does not cover it and ad removal
    // is asked about again here.
    if (S().settings->IsNoAds && S().settings->IsNoAds()) {
        Debug::Log("[TRELLIS] No ads for this player; the audio ad is skipped");
        return false;
    }
    if (S().audioAd) {
        Debug::LogWarning("[TRELLIS] Audio ad is already initialized!");
        return false;
    }
    if (S().settings->audioAdAPIKey().empty()) {
        Debug::Log("[TRELLIS] Audio ad API key is empty; the audio ad is skipped");
        return false;
    }
    S().audioAd = std::make_unique<AudioAd>(*S().settings);
    S().audioAd->Initialize();
    return true;
}

void AdsManager::CreateBillboardAds(Camera* camera) {
    S().billboardAds =
        std::make_unique<BillboardAds>(*S().settings, camera, PrivacyFlags::hasUserConsent());
}

void AdsManager::ShowBanner() {
    if (S().banner) {
        S().banner->Show();
        return;
    }
    // With no banner yet, the wish is kept in the settings that CreateBanner later hands to the
    // new unit. Before PrepareManager there is nowhere to keep it, and the call is just logged.
    if (S().settings) S().settings->showBannerOnLoad = true;
    Debug::Log("[TRELLIS] ShowBanner is called but banner ad is not created or has been destroyed");
}

void AdsManager::HideBanner() {
    if (S().banner) {
        S().banner->Hide();
        return;
    }
    if (S().settings) S().settings->showBannerOnLoad = false;
    Debug::Log("[TRELLIS] HideBanner is called but banner ad is not created or has been destroyed");
}

// Each request is recorded with its outcome, including one made while no interstitial unit exists.
bool AdsManager::ShowInterstitial() {
    if (!S().interstitial) {
        Debug::Log(
            "[TRELLIS] ShowInterstitial is called but interstitial ad is not created or has been "
            "destroyed");
        SdkEventRecord::Append("interstitial_request", {{"shown", false}});
        return false;
    }
    const bool shown = S().interstitial->Show();
    SdkEventRecord::Append("interstitial_request", {{"shown", shown}});
    return shown;
}

bool AdsManager::IsRewardedReady() {
    if (!S().rewarded) {
        Debug::Log(
            "[TRELLIS] IsRewardedReady is called but rewarded ad is not created or has been "
            "destroyed");
        return false;
    }
    return S().rewarded->IsReady();
}

// The callback is checked and handed over before Show, so no video starts without a reward to
// give. False means no unit, no callback, or a unit that declined to show.
bool AdsManager::ShowRewarded(std::function<void()> rewardCallback) {
    if (!S().rewarded) {
        Debug::Log(
            "[TRELLIS] ShowRewarded is called but rewarded ad is not created or has been "
            "destroyed!");
        return false;
    }
    if (!rewardCallback) {
        Debug::Log("[TRELLIS] Rewarding callback is not set properly!");
        return false;
    }
    S().rewarded->SetReward(std::move(rewardCallback));
    return S().rewarded->Show();
}

bool AdsManager::ShowAudioAd() {
    if (!S().audioAd) {
        Debug::Log(
            "[TRELLIS] ShowAudioAd is called but audio ad is not created or has been destroyed");
        return false;
    }
    // Two separate conditions: IsReady asks whether the SDK is initialised, and Show then asks
    // whether an ad is available.
    return S().audioAd->IsReady() && S().audioAd->Show();
}

void AdsManager::HideAudioAd() {
    if (!S().audioAd) {
        Debug::Log(
            "[TRELLIS] HideAudioAd is called but audio ad is not created or has been destroyed");
        return;
    }
    if (S().audioAd->IsReady()) S().audioAd->Hide();
}

bool AdsManager::IsAudioAdReady() {
    if (!S().audioAd) {
        Debug::Log(
            "[TRELLIS] Audio ad logo link is requested but audio ad is not created or has been "
            "destroyed");
        return false;
    }
    return S().audioAd->IsReady();
}

// False tells the caller that the audio ad is missing or its SDK is not ready, and AudioAdAnchor
// then waits. True means the request was passed on, even if the unit ignores it because the
// settings place the logo on the screen.
bool AdsManager::LinkLogoToRectTransform(AudioLogoAnchor position, RectTransform* rectTransform,
                                         Canvas* canvas) {
    if (!IsAudioAdReady()) return false;
    S().audioAd->LinkLogoToRectTransform(position, rectTransform, canvas);
    return true;
}

bool AdsManager::InitializeBillboardAds(Camera* camera) {
    // The setting alone decides this refusal, so it applies even before the sequence has reached
    // the billboard step.
    if (S().settings && S().settings->initializeBillboardAdsOnAwake) {
        Debug::LogWarning(
            "[TRELLIS] Billboard ads were started during initialization; change their camera with "
            "ChangeBillboardAdsCamera");
        return false;
    }
    if (S().billboardAds) {
        Debug::LogWarning("[TRELLIS] Billboard ads are already started");
        return false;
    }
    if (!S().settings) {
        Debug::LogWarning("[TRELLIS] Billboard ads need the Ads Manager to be prepared first");
        return false;
    }
    CreateBillboardAds(camera);
    return true;
}

void AdsManager::ChangeBillboardAdsCamera(Camera* camera) {
    if (!S().billboardAds) {
        Debug::LogWarning("[TRELLIS] Billboard ads are not started; no camera to change");
        return;
    }
    S().billboardAds->ChangeCamera(camera);
}

// The tests are independent, so a combined set works: Banner | Rewarded is 5 and disables both.
void AdsManager::DisableAdType(AdType adType) {
    if (HasFlag(adType, AdType::Banner)) DisableBanner();
    if (HasFlag(adType, AdType::Rewarded)) DisableRewarded();
    if (HasFlag(adType, AdType::Interstitial)) DisableInterstitial();
}

void AdsManager::DisableBanner() {
    if (!S().banner) return;
    S().banner->Dispose();
    S().banner.reset();
    // Keeps the other formats active: from All (7), ~Banner is 6, and 7 & 6 leaves interstitial
    // and rewarded.
    S().activeAdTypes = S().activeAdTypes & ~AdType::Banner;
}

void AdsManager::DisableInterstitial() {
    if (!S().interstitial) return;
    S().interstitial->Dispose();
    S().interstitial.reset();
    S().activeAdTypes = S().activeAdTypes & ~AdType::Interstitial;
}

void AdsManager::DisableRewarded() {
    if (!S().rewarded) return;
    S().rewarded->Dispose();
    S().rewarded.reset();
    // The forwarder belongs to the manager, not to the unit, so destroying the unit does not
    // remove it; left in place, it would go on raising OnRewardedAdLoaded for this unit ID.
    AdMediation::rewardedEvents().OnAdLoaded.Remove(S().rewardedLoadedForward);
    S().activeAdTypes = S().activeAdTypes & ~AdType::Rewarded;
}

}  // namespace Kestrel
