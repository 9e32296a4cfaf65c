#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// One field of a recorded SDK event.
struct EventField {
    std::string key;
    std::variant<std::string, double, std::int64_t, bool> value;
};

// The local record of what the simulated analytics and attribution SDKs were
// told: one compact JSON object per line in the data folder, so a run can be
// inspected (or replayed into a dashboard) afterwards. The file lives in the
// application's data folder unless another folder is chosen; with neither,
// nothing is written.
class EventsFile {
public:
    static constexpr const char* kFileName = "sdk_events.jsonl";
    // As the log does: past this size the file moves to <name>.1 (replacing
    // the older one) and a new file begins, so the record never takes more
    // than twice this on disk.
    static constexpr std::uintmax_t kFileCap = 2u * 1024u * 1024u;

    // Overrides the data folder; an empty folder switches writing off.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path path();

    // Appends {"t":..., "sdk":..., "event":..., fields...}; false when the
    // line could not be written (logged once per file).
    static bool Append(const std::string& sdk, const std::string& event,
                       const std::vector<EventField>& fields = {});
};
