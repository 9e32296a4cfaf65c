#include "services/analytics/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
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

void LogFailureOnce(const std::filesystem::path& file, const std::string& reason) {
    if (State().failureLogged) return;
    State().failureLogged = true;
    Debug::LogError("SDK events file " + file.string() + " cannot be written (" + reason +
                    "); events are kept in memory only");
}

// Appends one line; empty when written, else why not. A link at the file's
// name is refused rather than followed, so the game never appends to a file
// outside its data folder, and a named pipe put there is not waited on.
std::string AppendLine(const std::filesystem::path& file, const std::string& line) {
    const int descriptor = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == ELOOP) return "it is a link";
    // What a named pipe without a reader gives.
    if (descriptor < 0 && errno == ENXIO) return "it is not a regular file";
    if (descriptor < 0) return std::strerror(errno);
    struct stat info {};
    std::string problem;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
    } else {
        const ssize_t written = ::write(descriptor, line.data(), line.size());
        if (written < 0) problem = std::strerror(errno);
        if (written >= 0 && static_cast<std::size_t>(written) != line.size()) {
            problem = "the disk is full";
        }
    }
    ::close(descriptor);
    return problem;
}

// A full file moves aside before the next line; only a regular file is
// moved, so a link or a pipe put there is refused by the append as before.
void RotateIfFull(const std::filesystem::path& file, std::size_t lineSize) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, failure);
    if (failure || !std::filesystem::is_regular_file(status)) return;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure || size + lineSize <= EventsFile::kFileCap) return;
    std::filesystem::path older = file;
    older += ".1";
    std::filesystem::rename(file, older, failure);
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
    // Invalid UTF-8 in a caller's text must not throw out of the SDK.
    const std::string line =
        ToJson(sdk, event, fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        '\n';
    RotateIfFull(file, line.size());
    const std::string problem = AppendLine(file, line);
    if (!problem.empty()) {
        LogFailureOnce(file, problem);
        return false;
    }
    return true;
}
