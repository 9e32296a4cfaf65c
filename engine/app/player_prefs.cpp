#include "engine/app/player_prefs.h"

#include <cmath>
#include <limits>
#include <map>
#include <variant>

#include "engine/app/atomic_file.h"
#include "engine/app/json_utility.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct PrefsState {
    Values values;
    std::filesystem::path file;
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

// The values of a preference file, or why it is damaged.
std::variant<Values, std::string> Parse(std::string_view text) {
    JsonReader reader;
    if (!reader.Parse(text)) return reader.error();
    if (reader.kind() != JsonReader::Kind::Object) return std::string("not a JSON object");
    Values values;
    for (const std::string& key : reader.keys()) {
        reader.EnterField(key);
        std::variant<Value, std::string> value = ReadValue(reader);
        reader.Leave();
        if (auto* reason = std::get_if<std::string>(&value)) {
            return "the value of \"" + key + "\" is " + *reason;
        }
        values[key] = std::get<Value>(std::move(value));
    }
    return values;
}

// The damaged file is kept for whoever wants to look at it; the next write
// must not overwrite it.
void KeepAside(const std::filesystem::path& file, const std::string& reason) {
    const std::filesystem::path aside = AtomicFile::AsidePathFor(file);
    std::error_code failure;
    std::filesystem::rename(file, aside, failure);
    if (failure) {
        Debug::LogWarning("PlayerPrefs: " + file.string() + " is damaged (" + reason +
                          ") and could not be kept aside (" + failure.message() +
                          "); starting from defaults");
        return;
    }
    Debug::LogWarning("PlayerPrefs: " + file.string() + " is damaged (" + reason +
                      "); kept it as " + aside.filename().string() + " and started from defaults");
}

bool LoadFile(PrefsState& state) {
    std::error_code failure;
    if (!std::filesystem::exists(state.file, failure)) return true;
    std::string error;
    const std::optional<std::string> text = AtomicFile::Read(state.file, &error);
    if (!text) {
        Debug::LogWarning("PlayerPrefs: " + error + "; starting from defaults");
        return false;
    }
    std::variant<Values, std::string> parsed = Parse(*text);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
        KeepAside(state.file, *reason);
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
    std::string error;
    if (!AtomicFile::Write(state.file, Serialise(state.values), &error)) {
        Debug::LogError("PlayerPrefs: " + error + "; the preferences stay in memory");
        return false;
    }
    state.unsaved = false;
    return true;
}

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    PrefsState& state = State();
    state.values.clear();
    state.file = file;
    state.unsaved = state.changedSinceAttempt = false;
    PlayerLoop::SetHook(PlayerLoop::Phase::EndOfFrame, "PlayerPrefs", &PlayerPrefs::SaveIfChanged);
    return LoadFile(state);
}

void PlayerPrefs::Close() {
    PrefsState& state = State();
    state.values.clear();
    state.file.clear();
    state.unsaved = state.changedSinceAttempt = false;
    PlayerLoop::RemoveHook(PlayerLoop::Phase::EndOfFrame, "PlayerPrefs");
}

const std::filesystem::path& PlayerPrefs::filePath() { return State().file; }

bool PlayerPrefs::hasUnsavedChanges() { return State().unsaved; }

void PlayerPrefs::SaveIfChanged() {
    if (State().changedSinceAttempt) Save();
}

}  // namespace engine
