#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kestrel {

// A custom event's text parameters, in the order they are reported.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

// Reports the player's progress: a stage tried, a stage cleared (stages 10,
// 20 and 30 also reach the attribution SDK) and custom events. Lines go
// through the SDK's logger, so they show only with verbose logging.
class EventTracker {
public:
    static void Initialize();
    static bool isInitialized();
    static void TryStage(int stageNum, const std::string& stageName = "Stage");
    static void ClearStage(int stageNum, const std::string& stageName = "Stage");
    // Entries in their order; null for none.
    static void LogCustomEvent(const std::string& eventName, const EventParameters* parameters);
};

}  // namespace Kestrel
