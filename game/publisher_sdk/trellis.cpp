/*
 * Drives the SDK's start through two runtime hooks and one mediation callback. Before the first
 * scene it loads the settings and wraps the global log handler; after the scene it starts the
 * mediation, whose ready event leads to consent, the social and attribution SDKs, revenue
 * forwarding, the ads and the event tracker. Without settings the chain stops in Initialize. All
 * of it shares one resettable state, which holds the settings, the loggers and the subscription
 * tokens.
 */
#include "game/publisher_sdk/trellis.h"

#include "engine/app/resources.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime_initialize.h"
#include "game/publisher_sdk/ad_revenue_sender.h"
#include "game/publisher_sdk/ads_manager.h"
#include "game/publisher_sdk/event_tracker.h"
#include "game/publisher_sdk/fullscreen_ad_pause.h"
#include "game/publisher_sdk/skip_offset_workaround.h"
#include "game/publisher_sdk/social_initializer.h"
#include "game/publisher_sdk/trellis_logger.h"
#include "services/ads/ad_mediation.h"
#include "services/attribution/attribution_sdk.h"
#include "services/simulation/resettable_state.h"
#include "services/social/social_ad_adapter.h"

using namespace engine;

namespace Kestrel {

namespace {

struct TrellisState {
    std::optional<TrellisSettings> settings;
    std::shared_ptr<LogHandler> engineLogger;
    // Given the function and not a value, so the logger follows later changes of the setting.
    std::shared_ptr<TrellisLogger> sdkLogger =
        std::make_shared<TrellisLogger>(nullptr, &Trellis::verboseLogging);
    // The subscriptions that are taken out before being made again, so
    // that none is ever made twice.
    std::size_t mediationReady = 0;
    // One token each for interstitial, rewarded and banner events, in that order.
    std::size_t revenue[3] = {};
};

TrellisState& S() { return ResettableState<TrellisState>("kestrel-trellis"); }

// The handler that really prints: the current global one, unwrapped when an
// earlier run of the SDK (before a reset) left its own logger in front.
std::shared_ptr<LogHandler> PrintingHandler() {
    std::shared_ptr<LogHandler> handler = Debug::logHandler();
    // Works for several layers, and also when PrepareLogger runs twice: without it the SDK's
    // logger would be handed itself as its target and each printed line would recurse without end.
    // A null handler ends the loop, as the cast then gives null.
    while (auto* earlier = dynamic_cast<TrellisLogger*>(handler.get())) {
        handler = earlier->logHandler();
    }
    return handler;
}

void ForwardRevenue(AdCallbacks& events, std::size_t& token) {
    // Taking out the old token first keeps a repeated start from sending each payment twice.
    events.OnAdRevenuePaid.Remove(token);
    token = events.OnAdRevenuePaid.Add(&AdRevenueSender::SendAdData);
}

// Runs during static initialization, which is what hooks the SDK into the start. The && stops at
// the first Register that returns false, leaving the later ones out.
const bool kRegistered =
    RuntimeInitialize::Register(LoadMoment::BeforeSceneLoad, &Trellis::AfterAssembliesLoaded) &&
    RuntimeInitialize::Register(LoadMoment::BeforeSceneLoad, &SkipOffsetWorkaround::SetOffset) &&
    RuntimeInitialize::Register(LoadMoment::AfterSceneLoad, &Trellis::AfterSceneLoad);

}  // namespace

void Trellis::AfterAssembliesLoaded() {
    (void)kRegistered;
    // Settings come first, so the logger already has the verbose choice when it is put in place.
    LoadTrellisSettings();
    PrepareLogger();
}

void Trellis::AfterSceneLoad() {
    Debug::Log("[TRELLIS] Initialize..");
    Initialize();
}

void Trellis::LoadTrellisSettings() {
    // Cleared up front, so a failed reload leaves no settings rather than the old ones.
    S().settings.reset();
    std::vector<TrellisSettings> found = Resources::LoadAll<TrellisSettings>("TrellisSettings");
    // The wider search runs only when nothing was found by name. Two matches by name go straight
    // to the error below.
    if (found.empty()) {
        Debug::Log("NOT found, search all");
        found = Resources::LoadAll<TrellisSettings>("");
    }
    if (found.size() != 1) {
        Debug::LogError(std::string("[TRELLIS] Found 0 or multiple ") +
                        TrellisSettings::kResourceType +
                        "s in Resources folder. There should only be one.");
        return;
    }
    S().settings = std::move(found.front());
}

void Trellis::PrepareLogger() {
    // Has to be found before UseTrellisLogger replaces the global handler.
    S().engineLogger = PrintingHandler();
    S().sdkLogger->SetLogHandler(S().engineLogger);
    UseTrellisLogger();
}

void Trellis::UseTrellisLogger() {
    if (S().engineLogger) {
        // Sent straight to the engine's logger, past the verbose filter, so it is printed even
        // when verbose logging is off.
        S().engineLogger->LogFormat(LogType::Log, nullptr, "[TRELLIS] Using Trellis logger");
    }
    AssignLogger(S().sdkLogger);
}

void Trellis::AssignLogger(std::shared_ptr<LogHandler> logger) {
    Debug::SetLogHandler(std::move(logger));
}

void Trellis::SetVerboseLogging(bool isVerbose) {
    // The logger asks for this value on every line, so a change counts from the next one; without
    // loaded settings the call has no effect.
    if (S().settings) S().settings->verboseLogging = isVerbose;
}

void Trellis::Initialize() {
    if (!S().settings) {
        Debug::LogWarning("[TRELLIS] No settings were loaded; ads and events stay off");
        return;
    }
    Debug::Log("[TRELLIS] Initializing the ad mediation SDK");
    AdMediation::OnSdkInitialized().Remove(S().mediationReady);
    // Subscribed before AdMediation::Initialize, so the ready event is not missed even if it is
    // raised during that call.
    S().mediationReady = AdMediation::OnSdkInitialized().Add(&Trellis::OnMediationInitialized);
    AdMediation::SetSdkKey(S().settings->sdkKey);
    AdMediation::Initialize();
}

void Trellis::OnMediationInitialized(const SdkConfiguration& sdkConfiguration) {
    // Goes first, so the consent values are set before the social, attribution and ad parts start.
    PrepareSettings(sdkConfiguration);
    SocialInitializer::Initialize();
    // Creates the component only when none exists, and keeps its holder across scene changes.
    if (AttributionSdk::instance() == nullptr) {
        GameObject* holder = GameObject::Create("AttributionSdk");
        holder->AddComponent<AttributionSdk>();
        Object::DontDestroyOnLoad(holder);
    }
    ForwardRevenue(AdMediation::interstitialEvents(), S().revenue[0]);
    ForwardRevenue(AdMediation::rewardedEvents(), S().revenue[1]);
    ForwardRevenue(AdMediation::bannerEvents(), S().revenue[2]);
    // Precedes the ads' start, so the pause handlers are in place before an ad can be shown.
    FullscreenAdPause::Install();
    // Relies on loaded settings, which Initialize checked before subscribing this callback; they
    // must not be cleared in between.
    AdsManager::PrepareManager(S().settings->adSettings);
    if (S().settings->adSettings.initializeOnLoad) AdsManager::Initialize(AdType::All);
    EventTracker::Initialize();
}

void Trellis::PrepareSettings(const SdkConfiguration&) {
    AdMediation::SetHasUserConsent(true);
    AdMediation::SetDoNotSell(false);
    SocialAdAdapter::SetDataProcessingOptions({});
    AdsManager::US_PRIVACY_STRING() = "1---";
    AdsManager::HAS_USER_CONSENT() = true;
}

// The pointer leads into the shared state, so it must not be kept across a reload or a reset.
const TrellisSettings* Trellis::settings() { return S().settings ? &*S().settings : nullptr; }

bool Trellis::verboseLogging() { return !S().settings || S().settings->verboseLogging; }

const std::shared_ptr<TrellisLogger>& Trellis::logger() { return S().sdkLogger; }

}  // namespace Kestrel
