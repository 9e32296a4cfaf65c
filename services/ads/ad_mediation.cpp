#include "services/ads/ad_mediation.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "engine/app/resources.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/ads/ad_overlay.h"
#include "services/simulation/resettable_state.h"
#include "services/simulation/sdk_dispatcher.h"
#include "services/simulation/simulation_settings.h"

using namespace engine;

namespace {

enum class UnitState { Idle, Loading, Ready, Showing };

struct FullscreenUnit {
    UnitState state = UnitState::Idle;
    // Pending deliveries carry the ticket they were made for and are dropped
    // when the unit has moved on since.
    std::uint64_t ticket = 0;
};

struct BannerUnit {
    BannerPosition position = BannerPosition::BottomCenter;
    bool loaded = false;
    bool visible = false;
    std::uint64_t ticket = 0;
};

struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    float countdownEnds = 0.0f;
    bool closable = false;
    bool rewardEarned = false;
    bool rewardPaid = false;
    std::uint64_t ticket = 0;
};

struct Session {
    AdSimulation simulation;
    // Set by a test or by the resource, at the first start.
    bool simulationChosen = false;
    std::mt19937 random{AdSimulation{}.seed};
    std::string sdkKey;
    bool initialized = false;
    bool consent = false;
    bool doNotSell = false;
    std::map<std::string, FullscreenUnit> interstitials;
    std::map<std::string, FullscreenUnit> rewarded;
    std::map<std::string, BannerUnit> banners;
    std::optional<Showing> showing;
    std::uint64_t lastTicket = 0;
    std::vector<AdMediationCall> calls;
    Event<const SdkConfiguration&> onSdkInitialized;
    AdCallbacks interstitialEvents;
    RewardedAdCallbacks rewardedEvents;
    AdCallbacks bannerEvents;
    SdkDispatcher dispatcher{"AdMediation"};
};

Session& S() { return ResettableState<Session>("ad-mediation-sdk"); }

void Log(const std::string& line) { Debug::Log("[AdMediation] " + line); }
void Warn(const std::string& line) { Debug::LogWarning("[AdMediation] " + line); }

void Post(float seconds, std::function<void()> callback) {
    S().dispatcher.Post(seconds, std::move(callback));
}

void Record(const std::string& method, const std::string& adUnitId = {}) {
    S().calls.push_back({Time::realtimeSinceStartup(), method, adUnitId});
}

bool Chance(float rate) { return SimulatedChance(S().random, rate); }

double RevenueOf(AdFormat format) {
    const AdSimulation& simulation = S().simulation;
    switch (format) {
        case AdFormat::Interstitial:
            return simulation.interstitialRevenue;
        case AdFormat::Rewarded:
            return simulation.rewardedRevenue;
        case AdFormat::Banner:
            return simulation.bannerRevenue;
    }
    return 0.0;
}

AdInfo MakeInfo(AdFormat format, const std::string& adUnitId, const std::string& placement = {}) {
    return {adUnitId, ToString(format), S().simulation.networkName, placement, RevenueOf(format)};
}

std::map<std::string, FullscreenUnit>& UnitsOf(AdFormat format) {
    return format == AdFormat::Rewarded ? S().rewarded : S().interstitials;
}

AdCallbacks& EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return AdMediation::interstitialEvents();
        case AdFormat::Rewarded:
            return AdMediation::rewardedEvents();
        case AdFormat::Banner:
            return AdMediation::bannerEvents();
    }
    return AdMediation::bannerEvents();
}

FullscreenUnit* FindUnit(AdFormat format, const std::string& adUnitId) {
    auto& units = UnitsOf(format);
    auto it = units.find(adUnitId);
    return it == units.end() ? nullptr : &it->second;
}

void PostLoadFailed(AdFormat format, const std::string& adUnitId, AdError error) {
    Post(0.0f, [format, adUnitId, error] { EventsOf(format).OnAdLoadFailed(adUnitId, error); });
}

void PostDisplayFailed(AdFormat format, const std::string& adUnitId, const std::string& placement,
                       AdError error) {
    Warn("cannot show " + adUnitId + ": " + error.message);
    const AdInfo info = MakeInfo(format, adUnitId, placement);
    Post(0.0f, [format, adUnitId, error, info] {
        EventsOf(format).OnAdDisplayFailed(adUnitId, error, info);
    });
}

void FinishFullscreenLoad(AdFormat format, const std::string& adUnitId, std::uint64_t ticket) {
    FullscreenUnit* unit = FindUnit(format, adUnitId);
    if (unit == nullptr || unit->ticket != ticket || unit->state != UnitState::Loading) return;
    if (Chance(S().simulation.fillRate)) {
        unit->state = UnitState::Ready;
        EventsOf(format).OnAdLoaded(adUnitId, MakeInfo(format, adUnitId));
    } else {
        unit->state = UnitState::Idle;
        EventsOf(format).OnAdLoadFailed(adUnitId, AdError{AdErrorCode::NoFill, "No fill"});
    }
}

void LoadFullscreen(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        Debug::LogError("[AdMediation] an ad load needs an ad unit id");
        return;
    }
    if (!S().initialized) {
        Warn("load of " + adUnitId + " before the SDK was initialised");
        PostLoadFailed(format, adUnitId, {AdErrorCode::NotInitialized, "SDK not initialised"});
        return;
    }
    FullscreenUnit& unit = UnitsOf(format)[adUnitId];
    if (unit.state != UnitState::Idle) return;
    unit.state = UnitState::Loading;
    unit.ticket = ++S().lastTicket;
    const std::uint64_t ticket = unit.ticket;
    Post(S().simulation.loadSeconds,
         [format, adUnitId, ticket] { FinishFullscreenLoad(format, adUnitId, ticket); });
}

bool IsReady(AdFormat format, const std::string& adUnitId) {
    const FullscreenUnit* unit = FindUnit(format, adUnitId);
    return unit != nullptr && unit->state == UnitState::Ready;
}

void PayReward() {
    Showing& shown = *S().showing;
    shown.rewardPaid = true;
    const std::string adUnitId = shown.adUnitId;
    const AdInfo info = MakeInfo(AdFormat::Rewarded, adUnitId, shown.placement);
    const AdReward reward{S().simulation.rewardLabel, S().simulation.rewardAmount};
    AdMediation::rewardedEvents().OnAdReceivedReward(adUnitId, reward, info);
}

void CloseShowing() {
    const Showing ended = *S().showing;
    S().showing.reset();
    if (FullscreenUnit* unit = FindUnit(ended.format, ended.adUnitId)) {
        unit->state = UnitState::Idle;
    }
    const AdInfo info = MakeInfo(ended.format, ended.adUnitId, ended.placement);
    Post(0.0f, [ended, info] { EventsOf(ended.format).OnAdHidden(ended.adUnitId, info); });
    if (ended.rewardEarned && !ended.rewardPaid) {
        const AdReward reward{S().simulation.rewardLabel, S().simulation.rewardAmount};
        Post(0.0f, [ended, reward, info] {
            AdMediation::rewardedEvents().OnAdReceivedReward(ended.adUnitId, reward, info);
        });
    }
}

bool IsShowing(std::uint64_t ticket) { return S().showing && S().showing->ticket == ticket; }

void FinishCountdown(std::uint64_t ticket) {
    if (!IsShowing(ticket)) return;
    Showing& shown = *S().showing;
    shown.closable = true;
    if (shown.format == AdFormat::Rewarded) {
        shown.rewardEarned = true;
        if (S().simulation.rewardTiming == RewardTiming::BeforeHidden) PayReward();
    }
    if (S().simulation.autoCloseSeconds >= 0.0f) {
        Post(S().simulation.autoCloseSeconds, [ticket] {
            if (IsShowing(ticket)) CloseShowing();
        });
    }
}

void ShowFullscreen(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (S().showing) {
        PostDisplayFailed(format, adUnitId, placement,
                          {AdErrorCode::AnotherAdShowing, "another ad is on screen"});
        return;
    }
    FullscreenUnit* unit = FindUnit(format, adUnitId);
    if (unit == nullptr || unit->state != UnitState::Ready) {
        PostDisplayFailed(format, adUnitId, placement,
                          {AdErrorCode::AdNotReady, "no ad is loaded"});
        return;
    }
    if (Chance(S().simulation.displayFailureRate)) {
        unit->state = UnitState::Idle;
        PostDisplayFailed(format, adUnitId, placement,
                          {AdErrorCode::DisplayFailed, "the ad failed to display"});
        return;
    }
    unit->state = UnitState::Showing;
    const float seconds = format == AdFormat::Rewarded ? S().simulation.rewardedSeconds
                                                       : S().simulation.interstitialSeconds;
    const std::uint64_t ticket = ++S().lastTicket;
    S().showing = Showing{format, adUnitId, placement, Time::realtimeSinceStartup() + seconds,
                          false,  false,    false,     ticket};
    Log("showing " + std::string(ToString(format)) + " " + adUnitId);
    AdOverlay::Ensure();
    const AdInfo info = MakeInfo(format, adUnitId, placement);
    Post(0.0f, [format, adUnitId, info] {
        EventsOf(format).OnAdDisplayed(adUnitId, info);
        EventsOf(format).OnAdRevenuePaid(adUnitId, info);
    });
    Post(seconds, [ticket] { FinishCountdown(ticket); });
    if (S().simulation.earlyCloseSeconds >= 0.0f) {
        Post(S().simulation.earlyCloseSeconds, [ticket] {
            if (IsShowing(ticket)) CloseShowing();
        });
    }
}

BannerUnit* FindBanner(const std::string& adUnitId) {
    auto it = S().banners.find(adUnitId);
    return it == S().banners.end() ? nullptr : &it->second;
}

void PostBannerRevenue(const std::string& adUnitId) {
    const AdInfo info = MakeInfo(AdFormat::Banner, adUnitId);
    Post(0.0f, [adUnitId, info] {
        if (FindBanner(adUnitId) != nullptr) {
            AdMediation::bannerEvents().OnAdRevenuePaid(adUnitId, info);
        }
    });
}

void LoadBanner(const std::string& adUnitId, float afterSeconds);

void FinishBannerLoad(const std::string& adUnitId, std::uint64_t ticket) {
    BannerUnit* banner = FindBanner(adUnitId);
    if (banner == nullptr || banner->ticket != ticket) return;
    if (Chance(S().simulation.fillRate)) {
        banner->loaded = true;
        if (banner->visible) PostBannerRevenue(adUnitId);
        AdMediation::bannerEvents().OnAdLoaded(adUnitId, MakeInfo(AdFormat::Banner, adUnitId));
        return;
    }
    LoadBanner(adUnitId, S().simulation.bannerRetrySeconds);
    AdMediation::bannerEvents().OnAdLoadFailed(adUnitId, AdError{AdErrorCode::NoFill, "No fill"});
}

void LoadBanner(const std::string& adUnitId, float afterSeconds) {
    BannerUnit& banner = *FindBanner(adUnitId);
    banner.ticket = ++S().lastTicket;
    const std::uint64_t ticket = banner.ticket;
    Post(afterSeconds, [adUnitId, ticket] { FinishBannerLoad(adUnitId, ticket); });
}

BannerUnit* FindBannerOrWarn(const std::string& adUnitId, const char* method) {
    BannerUnit* banner = FindBanner(adUnitId);
    if (banner == nullptr) Warn(std::string(method) + ": no banner " + adUnitId + " was created");
    return banner;
}

float Clamped(const char* name, float value, float low, float high) {
    return ClampedSetting("[AdMediation]", name, value, low, high);
}

// The game's simulation, when one ships; the defaults otherwise.
void UseSimulationResource() {
    const std::vector<AdSimulation> found = Resources::LoadAll<AdSimulation>("AdSimulation");
    if (found.size() > 1) Warn("several AdSimulation resources; the first is used");
    if (!found.empty()) AdMediation::SetSimulation(found.front());
}

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
    }
    return "UNKNOWN";
}

bool IsTopPosition(BannerPosition position) {
    return position == BannerPosition::TopLeft || position == BannerPosition::TopCenter ||
           position == BannerPosition::TopRight;
}

Event<const SdkConfiguration&>& AdMediation::OnSdkInitialized() { return S().onSdkInitialized; }

AdCallbacks& AdMediation::interstitialEvents() { return S().interstitialEvents; }

RewardedAdCallbacks& AdMediation::rewardedEvents() { return S().rewardedEvents; }

AdCallbacks& AdMediation::bannerEvents() { return S().bannerEvents; }

void AdMediation::SetSimulation(const AdSimulation& simulation) {
    AdSimulation checked = simulation;
    checked.fillRate = Clamped("fillRate", simulation.fillRate, 0.0f, 1.0f);
    checked.displayFailureRate =
        Clamped("displayFailureRate", simulation.displayFailureRate, 0.0f, 1.0f);
    checked.initializeSeconds =
        Clamped("initializeSeconds", simulation.initializeSeconds, 0.0f, kLongestSimulatedDelay);
    checked.loadSeconds =
        Clamped("loadSeconds", simulation.loadSeconds, 0.0f, kLongestSimulatedDelay);
    checked.interstitialSeconds = Clamped("interstitialSeconds", simulation.interstitialSeconds,
                                          0.0f, kLongestSimulatedDelay);
    checked.rewardedSeconds =
        Clamped("rewardedSeconds", simulation.rewardedSeconds, 0.0f, kLongestSimulatedDelay);
    checked.earlyCloseSeconds = simulation.earlyCloseSeconds < 0.0f
                                    ? -1.0f
                                    : Clamped("earlyCloseSeconds", simulation.earlyCloseSeconds,
                                              0.0f, kLongestSimulatedDelay);
    checked.bannerRetrySeconds =
        Clamped("bannerRetrySeconds", simulation.bannerRetrySeconds, 0.0f, kLongestSimulatedDelay);
    S().simulation = checked;
    S().simulationChosen = true;
    S().random.seed(checked.seed);
}

const AdSimulation& AdMediation::simulation() { return S().simulation; }

void AdMediation::SetSdkKey(const std::string& sdkKey) { S().sdkKey = sdkKey; }

void AdMediation::Initialize() {
    Record("Initialize");
    if (!S().simulationChosen) UseSimulationResource();
    if (S().sdkKey.empty()) {
        Debug::LogError("[AdMediation] cannot initialise without an SDK key");
        return;
    }
    Log("initialising");
    Post(S().simulation.initializeSeconds, [] {
        S().initialized = true;
        OnSdkInitialized()(SdkConfiguration{true, S().simulation.countryCode});
    });
}

bool AdMediation::isInitialized() { return S().initialized; }

void AdMediation::SetHasUserConsent(bool consent) {
    Record(consent ? "SetHasUserConsent(true)" : "SetHasUserConsent(false)");
    S().consent = consent;
}

bool AdMediation::hasUserConsent() { return S().consent; }

void AdMediation::SetDoNotSell(bool doNotSell) {
    Record(doNotSell ? "SetDoNotSell(true)" : "SetDoNotSell(false)");
    S().doNotSell = doNotSell;
}

bool AdMediation::doNotSell() { return S().doNotSell; }

void AdMediation::LoadInterstitial(const std::string& adUnitId) {
    Record("LoadInterstitial", adUnitId);
    LoadFullscreen(AdFormat::Interstitial, adUnitId);
}

bool AdMediation::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(AdFormat::Interstitial, adUnitId);
}

void AdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Record("ShowInterstitial", adUnitId);
    ShowFullscreen(AdFormat::Interstitial, adUnitId, placement);
}

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Record("LoadRewardedAd", adUnitId);
    LoadFullscreen(AdFormat::Rewarded, adUnitId);
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady(AdFormat::Rewarded, adUnitId);
}

void AdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Record("ShowRewardedAd", adUnitId);
    ShowFullscreen(AdFormat::Rewarded, adUnitId, placement);
}

void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner", adUnitId);
    if (adUnitId.empty()) {
        Debug::LogError("[AdMediation] a banner needs an ad unit id");
        return;
    }
    if (!S().initialized) {
        Warn("banner " + adUnitId + " created before the SDK was initialised; ignored");
        return;
    }
    if (FindBanner(adUnitId) != nullptr) {
        Warn("banner " + adUnitId + " already exists");
        return;
    }
    S().banners[adUnitId].position = position;
    AdOverlay::Ensure();
    LoadBanner(adUnitId, S().simulation.loadSeconds);
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner", adUnitId);
    BannerUnit* banner = FindBannerOrWarn(adUnitId, "ShowBanner");
    if (banner == nullptr || banner->visible) return;
    banner->visible = true;
    if (banner->loaded) PostBannerRevenue(adUnitId);
}

void AdMediation::HideBanner(const std::string& adUnitId) {
    Record("HideBanner", adUnitId);
    if (BannerUnit* banner = FindBannerOrWarn(adUnitId, "HideBanner")) banner->visible = false;
}

void AdMediation::DestroyBanner(const std::string& adUnitId) {
    Record("DestroyBanner", adUnitId);
    if (FindBannerOrWarn(adUnitId, "DestroyBanner") != nullptr) S().banners.erase(adUnitId);
}

bool AdMediation::isBannerVisible(const std::string& adUnitId) {
    const BannerUnit* banner = FindBanner(adUnitId);
    return banner != nullptr && banner->visible && banner->loaded;
}

std::optional<BannerPosition> AdMediation::bannerPosition(const std::string& adUnitId) {
    const BannerUnit* banner = FindBanner(adUnitId);
    if (banner == nullptr) return std::nullopt;
    return banner->position;
}

std::vector<std::string> AdMediation::visibleBanners() {
    std::vector<std::string> visible;
    for (const auto& [adUnitId, banner] : S().banners) {
        if (banner.visible && banner.loaded) visible.push_back(adUnitId);
    }
    return visible;
}

std::optional<ShownAd> AdMediation::shownAd() {
    if (!S().showing) return std::nullopt;
    const Showing& shown = *S().showing;
    const float left = std::max(0.0f, shown.countdownEnds - Time::realtimeSinceStartup());
    return ShownAd{shown.format,
                   shown.adUnitId,
                   shown.placement,
                   shown.closable ? 0.0f : left,
                   shown.closable || shown.format == AdFormat::Rewarded,
                   shown.rewardEarned};
}

bool AdMediation::CloseShownAd() {
    Record("CloseShownAd", S().showing ? S().showing->adUnitId : std::string());
    if (!S().showing) return false;
    if (S().showing->format == AdFormat::Interstitial && !S().showing->closable) return false;
    CloseShowing();
    return true;
}

const std::vector<AdMediationCall>& AdMediation::calls() { return S().calls; }
