#include "services/analytics/analytics.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/analytics/events_file.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

constexpr const char* kSdkName = "analytics";

struct AnalyticsState {
    bool initialized = false;
    std::vector<AnalyticsEvent> events;
};

AnalyticsState& State() { return ResettableState<AnalyticsState>("analytics-sdk"); }

}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

void Analytics::Initialize() {
    AnalyticsState& state = State();
    if (state.initialized) {
        Debug::LogWarning("[Analytics] already initialised");
        return;
    }
    state.initialized = true;
    state.events.push_back({Time::realtimeSinceStartup(), "initialize", {}, {}});
    EventsFile::Append(kSdkName, "initialize");
}

bool Analytics::isInitialized() { return State().initialized; }

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    AnalyticsState& state = State();
    if (!state.initialized) {
        Debug::LogWarning("[Analytics] progression event '" + progression +
                          "' dropped: the SDK is not initialised");
        return;
    }
    state.events.push_back({Time::realtimeSinceStartup(), "progression", status, progression});
    EventsFile::Append(kSdkName, "progression",
                       {{"status", std::string(ToString(status))}, {"progression", progression}});
}

const std::vector<AnalyticsEvent>& Analytics::events() { return State().events; }
