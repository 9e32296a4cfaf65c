#include "services/audio_ads/audio_ad_sdk.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "engine/app/resources.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/audio_ads/audio_logo_view.h"
#include "services/simulation/resettable_state.h"
#include "services/simulation/sdk_dispatcher.h"
#include "services/simulation/simulation_settings.h"

using namespace engine;

namespace {

struct UnitState {
    AudioLogoPlacement placement;
    bool available = false;
    bool playing = false;
    float playRemaining = 0.0f;  // while the application is paused
    float playEnds = 0.0f;
    // Pending loads and play ends carry the ticket they were made for.
    std::uint64_t ticket = 0;
};

struct Session {
    // Set by a test or by the resource, at the first start.
    bool simulationChosen = false;
    AudioAdSimulation simulation;
    std::mt19937 random{AudioAdSimulation{}.seed};
    bool initializing = false;
    bool initialized = false;
    bool consent = false;
    bool doNotSell = false;
    std::string privacyString;
    bool childDirected = false;
    bool paused = false;
    Ref<GameObject> dispatcherObject;
    std::map<int, UnitState> units;
    int lastUnit = 0;
    std::uint64_t lastTicket = 0;
    std::vector<AudioAdCall> calls;
    Event<> onInitializationFinished;
    SdkDispatcher dispatcher{"AudioAdSdk"};
};

Session& S() { return ResettableState<Session>("audio-ad-sdk"); }

void Warn(const std::string& line) { Debug::LogWarning("[AudioAdSdk] " + line); }

void Post(float seconds, std::function<void()> callback) {
    S().dispatcher.Post(seconds, std::move(callback));
}

void Record(const std::string& method, int unit = 0) {
    S().calls.push_back({Time::realtimeSinceStartup(), method, unit});
}

bool Chance(float rate) { return SimulatedChance(S().random, rate); }

UnitState* FindUnit(int unit) {
    auto it = S().units.find(unit);
    return it == S().units.end() ? nullptr : &it->second;
}

UnitState* FindUnitOrWarn(int unit, const char* method) {
    UnitState* state = FindUnit(unit);
    if (state == nullptr) Warn(std::string(method) + " on a disposed audio ad unit");
    return state;
}

void StartLoad(int unit);

void FinishLoad(int unit, std::uint64_t ticket) {
    UnitState* state = FindUnit(unit);
    if (state == nullptr || state->ticket != ticket) return;
    // A unit that finds no ad keeps asking, as the real SDK does.
    if (Chance(S().simulation.fillRate)) {
        state->available = true;
    } else {
        StartLoad(unit);
    }
}

void StartLoad(int unit) {
    UnitState& state = *FindUnit(unit);
    state.available = false;
    state.ticket = ++S().lastTicket;
    const std::uint64_t ticket = state.ticket;
    Post(S().simulation.loadSeconds, [unit, ticket] { FinishLoad(unit, ticket); });
}

void FinishPlaying(int unit, std::uint64_t ticket) {
    UnitState* state = FindUnit(unit);
    if (state == nullptr || state->ticket != ticket || !state->playing) return;
    state->playing = false;
    StartLoad(unit);
}

void SchedulePlayEnd(int unit, float seconds) {
    UnitState& state = *FindUnit(unit);
    state.ticket = ++S().lastTicket;
    state.playEnds = Time::realtimeSinceStartup() + seconds;
    const std::uint64_t ticket = state.ticket;
    Post(seconds, [unit, ticket] { FinishPlaying(unit, ticket); });
}

void FinishInitialization() {
    S().initializing = false;
    S().initialized = true;
    for (auto& [unit, state] : S().units) StartLoad(unit);
    S().onInitializationFinished();
}

float Clamped(const char* name, float value, float low, float high) {
    return ClampedSetting("[AudioAdSdk]", name, value, low, high);
}

// The game's simulation, when one ships; the defaults otherwise.
void UseSimulationResource() {
    const std::vector<AudioAdSimulation> found =
        Resources::LoadAll<AudioAdSimulation>("AudioAdSimulation");
    if (found.size() > 1) Warn("several AudioAdSimulation resources; the first is used");
    if (!found.empty()) AudioAdSdk::SetSimulation(found.front());
}

}  // namespace

Event<>& AudioAdSdk::OnInitializationFinished() { return S().onInitializationFinished; }

void AudioAdSdk::SetSimulation(const AudioAdSimulation& simulation) {
    AudioAdSimulation checked = simulation;
    checked.fillRate = Clamped("fillRate", simulation.fillRate, 0.0f, 1.0f);
    checked.initializeSeconds =
        Clamped("initializeSeconds", simulation.initializeSeconds, 0.0f, kLongestSimulatedDelay);
    checked.loadSeconds =
        Clamped("loadSeconds", simulation.loadSeconds, 0.0f, kLongestSimulatedDelay);
    checked.adSeconds = Clamped("adSeconds", simulation.adSeconds, 0.0f, kLongestSimulatedDelay);
    S().simulation = checked;
    S().simulationChosen = true;
    S().random.seed(checked.seed);
}

const AudioAdSimulation& AudioAdSdk::simulation() { return S().simulation; }

void AudioAdSdk::Initialize(const std::string& apiKey, const std::string& storeId) {
    Record("Initialize");
    if (!S().simulationChosen) UseSimulationResource();
    if (apiKey.empty()) {
        Debug::LogError("[AudioAdSdk] cannot initialise without an API key");
        return;
    }
    if (storeId.empty()) Warn("initialising without a store id");
    if (S().initialized || S().initializing) {
        Warn("already initialised");
        return;
    }
    S().initializing = true;
    Post(S().simulation.initializeSeconds, FinishInitialization);
}

bool AudioAdSdk::IsInitialized() { return S().initialized; }

void AudioAdSdk::SetConsent(bool consent) {
    Record(consent ? "SetConsent(true)" : "SetConsent(false)");
    S().consent = consent;
}

bool AudioAdSdk::consent() { return S().consent; }

void AudioAdSdk::SetDoNotSell(bool doNotSell, const std::string& privacyString) {
    Record(doNotSell ? "SetDoNotSell(true)" : "SetDoNotSell(false)");
    S().doNotSell = doNotSell;
    S().privacyString = privacyString;
}

bool AudioAdSdk::doNotSell() { return S().doNotSell; }

const std::string& AudioAdSdk::privacyString() { return S().privacyString; }

void AudioAdSdk::SetChildDirected(bool childDirected) {
    Record(childDirected ? "SetChildDirected(true)" : "SetChildDirected(false)");
    S().childDirected = childDirected;
}

bool AudioAdSdk::childDirected() { return S().childDirected; }

void AudioAdSdk::OnPause(bool paused) {
    Record(paused ? "OnPause(true)" : "OnPause(false)");
    if (S().paused == paused) return;
    S().paused = paused;
    // A playing ad is silent while the application is paused and goes on
    // where it stopped.
    for (auto& [unit, state] : S().units) {
        if (!state.playing) continue;
        if (paused) {
            state.playRemaining = std::max(0.0f, state.playEnds - Time::realtimeSinceStartup());
            state.ticket = ++S().lastTicket;
        } else {
            SchedulePlayEnd(unit, state.playRemaining);
        }
    }
}

bool AudioAdSdk::paused() { return S().paused; }

GameObject* AudioAdSdk::dispatcherObject() {
    if (!S().dispatcherObject) {
        GameObject* object = GameObject::Create("AudioAdSdkDispatcher");
        Object::DontDestroyOnLoad(object);
        S().dispatcherObject = object;
    }
    return S().dispatcherObject.get();
}

AudioLogoAd AudioAdSdk::CreateAudioLogoAd() {
    const int unit = ++S().lastUnit;
    Record("CreateAudioLogoAd", unit);
    S().units[unit] = {};
    if (S().initialized) StartLoad(unit);
    return AudioLogoAd(unit);
}

std::optional<AudioLogoPlacement> AudioAdSdk::logoPlacement(const AudioLogoAd& unit) {
    const UnitState* state = FindUnit(unit.id());
    if (state == nullptr) return std::nullopt;
    return state->placement;
}

std::optional<AudioLogoAd> AudioAdSdk::playingUnit() {
    for (const auto& [unit, state] : S().units) {
        if (state.playing) return AudioLogoAd(unit);
    }
    return std::nullopt;
}

const std::vector<AudioAdCall>& AudioAdSdk::calls() { return S().calls; }

bool AudioAdSdk::UnitExists(int unit) { return FindUnit(unit) != nullptr; }

void AudioAdSdk::UnitSetLogo(int unit, AudioLogoAnchor anchor, int x, int y, int size) {
    Record("SetLogo", unit);
    UnitState* state = FindUnitOrWarn(unit, "SetLogo");
    if (state == nullptr) return;
    if (size <= 0) {
        Warn("logo size " + std::to_string(size) + " is not positive; keeping " +
             std::to_string(state->placement.size));
        size = state->placement.size;
    }
    state->placement = {anchor, x, y, size, nullptr, nullptr};
}

void AudioAdSdk::UnitLinkLogo(int unit, AudioLogoAnchor anchor, RectTransform* rectTransform,
                              Canvas* canvas) {
    Record("LinkLogoToRectTransform", unit);
    UnitState* state = FindUnitOrWarn(unit, "LinkLogoToRectTransform");
    if (state == nullptr) return;
    if (rectTransform == nullptr) {
        Warn("LinkLogoToRectTransform without a rectangle; the logo stays where it was");
        return;
    }
    state->placement.anchor = anchor;
    state->placement.linkedRect = rectTransform;
    state->placement.linkedCanvas = canvas;
}

bool AudioAdSdk::UnitAvailable(int unit) {
    const UnitState* state = FindUnit(unit);
    return state != nullptr && state->available;
}

void AudioAdSdk::UnitShow(int unit) {
    Record("ShowAd", unit);
    UnitState* state = FindUnitOrWarn(unit, "ShowAd");
    if (state == nullptr) return;
    if (!state->available) {
        Warn("ShowAd: no audio ad is available yet");
        return;
    }
    if (playingUnit()) {
        Warn("ShowAd: another audio ad is playing");
        return;
    }
    state->available = false;
    state->playing = true;
    AudioLogoView::Ensure();
    if (S().paused) {
        state->playRemaining = S().simulation.adSeconds;
    } else {
        SchedulePlayEnd(unit, S().simulation.adSeconds);
    }
}

void AudioAdSdk::UnitClose(int unit) {
    Record("CloseAd", unit);
    UnitState* state = FindUnitOrWarn(unit, "CloseAd");
    if (state == nullptr || !state->playing) return;
    state->playing = false;
    StartLoad(unit);
}

bool AudioAdSdk::UnitPlaying(int unit) {
    const UnitState* state = FindUnit(unit);
    return state != nullptr && state->playing;
}

void AudioAdSdk::UnitDispose(int unit) {
    Record("Dispose", unit);
    S().units.erase(unit);
}
