#include "services/analytics/events_file.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

struct EventsFileState {
    bool folderChosen = false;
    std::filesystem::path path;
    bool failureLogged = false;
};

EventsFileState& State() { return ResettableState<EventsFileState>("sdk-events-file"); }

nlohmann::ordered_json ToJson(const std::string& sdk, const std::string& event,
                              const std::vector<EventField>& fields) {
    nlohmann::ordered_json line;
    // Milliseconds are enough to order a run's events and keep lines short.
    line["t"] = std::round(static_cast<double>(Time::realtimeSinceStartup()) * 1000.0) / 1000.0;
    line["sdk"] = sdk;
    line["event"] = event;
    for (const EventField& field : fields) {
        std::visit([&](const auto& value) { line[field.key] = value; }, field.value);
    }
    return line;
}

void LogFailureOnce(const std::filesystem::path& file) {
    if (State().failureLogged) return;
    State().failureLogged = true;
    Debug::LogError("SDK events file " + file.string() +
                    " cannot be written; events are kept in memory only");
}

}  // namespace

void EventsFile::SetFolder(const std::filesystem::path& folder) {
    EventsFileState& state = State();
    state.folderChosen = true;
    state.path = folder.empty() ? std::filesystem::path() : folder / kFileName;
    state.failureLogged = false;
}

std::filesystem::path EventsFile::path() {
    const EventsFileState& state = State();
    if (state.folderChosen) return state.path;
    const std::string& dataFolder = Application::persistentDataPath();
    return dataFolder.empty() ? std::filesystem::path()
                              : std::filesystem::path(dataFolder) / kFileName;
}

bool EventsFile::Append(const std::string& sdk, const std::string& event,
                        const std::vector<EventField>& fields) {
    const std::filesystem::path file = path();
    if (file.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::app);
    // Invalid UTF-8 in a caller's text must not throw out of the SDK.
    out << ToJson(sdk, event, fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << '\n';
    out.flush();
    if (!out) {
        LogFailureOnce(file);
        return false;
    }
    return true;
}
