#include "engine/app/player_prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/app/json_utility.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// A preference file holds a few settings and counters, a few hundred bytes;
// anything far larger is not ours. Writing is held to the same limit, so
// that every file written reads back.
constexpr std::uintmax_t kLargestFile = 1u << 20;

struct PrefsState {
    Values values;
    std::filesystem::path file;
    // Set when the file exists but could neither be read nor kept aside:
    // writing would destroy it, so the store stays in memory for the run.
    std::string writeBlocked;
    // The file differs from memory.
    bool unsaved = false;
    // Something changed since the last write was tried.
    bool changedSinceAttempt = false;
};

bool LoadFile(PrefsState& state);

void ReloadAfterReset();

PrefsState& State() {
    static PrefsState state;
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("PlayerPrefs", &ReloadAfterReset);
        return true;
    }();
    (void)resetHookInstalled;
    return state;
}

// A reset starts over from what the file holds, as a restart would.
void ReloadAfterReset() {
    PrefsState& state = State();
    state.values.clear();
    state.writeBlocked.clear();
    state.unsaved = state.changedSinceAttempt = false;
    if (!state.file.empty()) LoadFile(state);
}

void Store(std::string_view key, Value value) {
    PrefsState& state = State();
    const auto found = state.values.find(key);
    if (found != state.values.end() && found->second == value) return;
    if (found != state.values.end()) {
        found->second = std::move(value);
    } else {
        state.values.emplace(std::string(key), std::move(value));
    }
    state.unsaved = state.changedSinceAttempt = true;
}

template <class T>
const T* Find(std::string_view key) {
    const PrefsState& state = State();
    const auto found = state.values.find(key);
    if (found == state.values.end()) return nullptr;
    return std::get_if<T>(&found->second);
}

std::string Serialise(const Values& values) {
    JsonWriter writer;
    writer.BeginObject();
    for (const auto& [key, value] : values) {
        writer.Key(key);
        if (const int* number = std::get_if<int>(&value)) writer.Integer(*number);
        if (const float* number = std::get_if<float>(&value)) writer.Float(*number);
        if (const std::string* text = std::get_if<std::string>(&value)) writer.String(*text);
    }
    writer.End();
    return writer.Dump(true);
}

// The stored value of the reader's current node, or the reason it is not one.
std::variant<Value, std::string> ReadValue(const JsonReader& reader) {
    switch (reader.kind()) {
        case JsonReader::Kind::Integer: {
            const std::optional<std::int64_t> number = reader.Int64();
            if (number && *number >= std::numeric_limits<int>::min() &&
                *number <= std::numeric_limits<int>::max()) {
                return Value(static_cast<int>(*number));
            }
            return std::string("an integer out of range");
        }
        case JsonReader::Kind::Float: {
            const std::optional<float> number = reader.Float();
            if (!number) return std::string("a number out of range");
            return Value(*number);
        }
        case JsonReader::Kind::String:
            return Value(*reader.String());
        case JsonReader::Kind::Null:
            return std::string("null");
        case JsonReader::Kind::Bool:
            return std::string("a boolean");
        case JsonReader::Kind::Array:
            return std::string("an array");
        case JsonReader::Kind::Object:
            return std::string("an object");
    }
    return std::string("unknown");
}

// The values of a preference file, or why it is damaged. Members are walked
// by position, which keeps reading linear however many keys there are.
std::variant<Values, std::string> Parse(std::string_view text) {
    JsonReader reader;
    if (!reader.Parse(text)) return reader.error();
    if (reader.kind() != JsonReader::Kind::Object) return std::string("not a JSON object");
    Values values;
    for (std::size_t i = 0; i < reader.size(); ++i) {
        const std::string key(reader.MemberKey(i));
        reader.EnterMember(i);
        std::variant<Value, std::string> value = ReadValue(reader);
        reader.Leave();
        if (auto* reason = std::get_if<std::string>(&value)) {
            return "the value of \"" + key + "\" is " + *reason;
        }
        values.insert_or_assign(key, std::get<Value>(std::move(value)));
    }
    return values;
}

void BlockWrites(PrefsState& state, const std::string& reason) {
    state.writeBlocked = "the preference file " + state.file.string() + " " + reason +
                         "; the preferences are not saved this run";
    Debug::LogError("PlayerPrefs: " + state.writeBlocked);
    Application::ReportUnsavedData(state.writeBlocked);
}

// The damaged file is kept for whoever wants to look at it; the next write
// must not overwrite it.
void KeepAside(PrefsState& state, const std::string& reason) {
    const AtomicFile::AsideResult aside =
        AtomicFile::KeepAside(state.file, AtomicFile::AsideMode::Move);
    if (aside.path.empty()) {
        BlockWrites(
            state, "is damaged (" + reason + ") and could not be kept aside (" + aside.error + ")");
        return;
    }
    Debug::LogWarning("PlayerPrefs: " + state.file.string() + " is damaged (" + reason + "); " +
                      (aside.alreadyKept ? "a copy was already kept as " : "kept it as ") +
                      aside.path.filename().string() + " and started from defaults");
}

bool LoadFile(PrefsState& state) {
    const AtomicFile::ReadResult read = AtomicFile::ReadRegular(state.file, kLargestFile);
    switch (read.status) {
        case AtomicFile::ReadStatus::Missing:
            return true;
        case AtomicFile::ReadStatus::Unreadable:
            BlockWrites(state, "cannot be read (" + read.error + ")");
            return false;
        case AtomicFile::ReadStatus::TooLarge:
            KeepAside(state, read.error);
            return false;
        case AtomicFile::ReadStatus::Read:
            break;
    }
    std::variant<Values, std::string> parsed = Parse(read.contents);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        KeepAside(state, *reason);
        return false;
    }
    state.values = std::get<Values>(std::move(parsed));
    return true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // A file holding NaN or infinity would not read back as a number.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PlayerPrefs.SetFloat(\"" + std::string(key) +
                          "\"): not a finite number; ignored");
        return;
    }
    Store(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) { return State().values.contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& state = State();
    const auto found = state.values.find(key);
    if (found == state.values.end()) return;
    state.values.erase(found);
    state.unsaved = state.changedSinceAttempt = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = State();
    if (state.values.empty()) return;
    state.values.clear();
    state.unsaved = state.changedSinceAttempt = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    state.changedSinceAttempt = false;
    if (state.file.empty() || !state.unsaved) return true;
    // Said once, when the file was found.
    if (!state.writeBlocked.empty()) return false;
    const std::string text = Serialise(state.values);
    std::string error;
    if (text.size() > kLargestFile) {
        error = "the preferences have grown to " + std::to_string(text.size()) +
                " bytes, more than a preference file may hold";
    } else {
        AtomicFile::Write(state.file, text, &error);
    }
    if (!error.empty()) {
        error = "PlayerPrefs: " + error + "; the preferences stay in memory";
        Debug::LogError(error);
        Application::ReportUnsavedData(error);
        return false;
    }
    state.unsaved = false;
    return true;
}

bool PlayerPrefs::LoadText(std::string_view text, std::string* error) {
    std::variant<Values, std::string> parsed = Parse(text);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        if (error != nullptr) *error = std::move(*reason);
        return false;
    }
    PrefsState& state = State();
    state.values = std::get<Values>(std::move(parsed));
    state.unsaved = state.changedSinceAttempt = true;
    return true;
}

std::string PlayerPrefs::ToText() { return Serialise(State().values); }

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    PrefsState& state = State();
    state.values.clear();
    state.file = file;
    state.writeBlocked.clear();
    state.unsaved = state.changedSinceAttempt = false;
    PlayerLoop::SetHook(PlayerLoop::Phase::EndOfFrame, "PlayerPrefs", &PlayerPrefs::SaveIfChanged);
    return LoadFile(state);
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    state.values.clear();
    state.file.clear();
    state.writeBlocked.clear();
    state.unsaved = state.changedSinceAttempt = false;
    PlayerLoop::RemoveHook(PlayerLoop::Phase::EndOfFrame, "PlayerPrefs");
}

const std::filesystem::path& PlayerPrefs::filePath() { return State().file; }

bool PlayerPrefs::writesBlocked() { return !State().writeBlocked.empty(); }

bool PlayerPrefs::hasUnsavedChanges() { return State().unsaved; }

void PlayerPrefs::SaveIfChanged() {
    if (State().changedSinceAttempt) Save();
}

}  // namespace engine
