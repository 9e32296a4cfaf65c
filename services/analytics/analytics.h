#pragma once

#include <string>
#include <vector>

enum class ProgressionStatus { Start, Complete, Fail };

const char* ToString(ProgressionStatus status);

// What the game reported, kept in memory for tests.
struct AnalyticsEvent {
    float time = 0.0f;
    std::string name;  // "initialize" or "progression"
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression;
};

// The simulated analytics SDK: fire-and-forget reports, recorded in memory
// and appended to the local events file.
class Analytics {
public:
    static void Initialize();
    static bool isInitialized();

    // Dropped with a warning before Initialize, as the real SDK does.
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression);

    static const std::vector<AnalyticsEvent>& events();
};
