/*
 * Turns stage progress and custom events into log lines, and stage progress also into lines of the
 * SDK's event record. Stage calls write their record first and only then ask whether the tracker
 * is initialized, so that flag gates just the log output. Custom events are gated as a whole and
 * leave no record. The flag sits in resettable state shared by the static methods, and Initialize
 * has to run before the log lines appear.
 */
#include "game/publisher_sdk/event_tracker.h"

#include <cstdint>

#include "engine/core/debug.h"
#include "game/publisher_sdk/sdk_event_record.h"
#include "services/attribution/attribution_sdk.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace Kestrel {

namespace {

struct TrackerState {
    bool _isInitialized = false;
};

// Reached through a function on each use, so callers do not hold a reference across a reset.
TrackerState& S() { return ResettableState<TrackerState>("kestrel-event-tracker"); }

constexpr const char* kNotInitialized = "[TRELLIS] Event Tracker is NOT initialized!";

}  // namespace

void EventTracker::Initialize() {
    if (S()._isInitialized) {
        Debug::Log("[TRELLIS] Event Tracker is already initialized!");
        return;
    }
    Debug::Log("[TRELLIS] Initialize Event Tracker");
    S()._isInitialized = true;
}

bool EventTracker::isInitialized() { return S()._isInitialized; }

void EventTracker::TryStage(int stageNum, const std::string& stageName) {
    // Written ahead of the initialized check, so a stage tried before Initialize is still
    // recorded.
    SdkEventRecord::Append("try_stage", {{"stage", std::int64_t{stageNum}}, {"name", stageName}});
    if (!S()._isInitialized) {
        Debug::Log(kNotInitialized);
        return;
    }
    Debug::Log("[TRELLIS] Default Event Tracker: Trying " + stageName + " " +
               std::to_string(stageNum));
}

void EventTracker::ClearStage(int stageNum, const std::string& stageName) {
    SdkEventRecord::Append("clear_stage", {{"stage", std::int64_t{stageNum}}, {"name", stageName}});
    // The milestones reach the attribution SDK even before the tracker is up.
    if (stageNum == 10 || stageNum == 20 || stageNum == 30) {
        // Stage 20 is sent as "Stage20"; the name passed by the caller plays no part here.
        AttributionSdk::TrackEvent("Stage" + std::to_string(stageNum));
    }
    if (!S()._isInitialized) {
        Debug::Log(kNotInitialized);
        return;
    }
    Debug::Log("[TRELLIS] Default Event Tracker: Cleared " + stageName + " " +
               std::to_string(stageNum));
}

void EventTracker::LogCustomEvent(const std::string& eventName, const EventParameters* parameters) {
    if (!S()._isInitialized) {
        Debug::Log(kNotInitialized);
        return;
    }
    if (parameters == nullptr) {
        Debug::Log("[TRELLIS] Default Event Tracker: " + eventName +
                   " logged without any parameters");
        return;
    }
    std::string text = "\n";
    // Each pair becomes its own line below the message, in the vector's order and with repeated
    // keys kept: {"level", "3"} gives "level : 3".
    for (const auto& [key, value] : *parameters) text += key + " : " + value + "\n";
    Debug::Log("[TRELLIS] Default Event Tracker: " + eventName +
               " logged with parameters: " + text);
}

}  // namespace Kestrel
