#include "services/analytics/events_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

struct EventsFileState {
    std::filesystem::path path;
    bool failureLogged = false;
};

EventsFileState& State() {
    static EventsFileState state;
    static const bool resetHooked = [] {
        Runtime::SetResetHook("sdk-events-file", [] { state = {}; });
        return true;
    }();
    (void)resetHooked;
    return state;
}

nlohmann::ordered_json ToJson(const std::string& sdk, const std::string& event,
                              const std::vector<EventField>& fields) {
    nlohmann::ordered_json line;
    line["t"] = Time::realtimeSinceStartup();
    line["sdk"] = sdk;
    line["event"] = event;
    for (const EventField& field : fields) {
        std::visit([&](const auto& value) { line[field.key] = value; }, field.value);
    }
    return line;
}

void LogFailureOnce(EventsFileState& state) {
    if (state.failureLogged) return;
    state.failureLogged = true;
    Debug::LogError("SDK events file " + state.path.string() +
                    " cannot be written; events are kept in memory only");
}

}  // namespace

void EventsFile::SetFolder(const std::filesystem::path& folder) {
    EventsFileState& state = State();
    state.path = folder.empty() ? std::filesystem::path() : folder / kFileName;
    state.failureLogged = false;
}

std::filesystem::path EventsFile::path() { return State().path; }

bool EventsFile::Append(const std::string& sdk, const std::string& event,
                        const std::vector<EventField>& fields) {
    EventsFileState& state = State();
    if (state.path.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(state.path.parent_path(), ignored);
    std::ofstream out(state.path, std::ios::app);
    // Invalid UTF-8 in a caller's text must not throw out of the SDK.
    out << ToJson(sdk, event, fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
    out.flush();
    if (!out) {
        LogFailureOnce(state);
        return false;
    }
    return true;
}
