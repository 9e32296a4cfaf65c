#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/json_utility.h"

namespace engine {

// Built-in resources: the files under <assets>/resources, named by their
// path inside it without the extension ("TrellisSettings",
// "levels/01_heart"). Names are never file-system paths: absolute names and
// ".." are refused with one log line.
class Resources {
public:
    // Tries the name as given, then with .json, then with .txt. With
    // `error`, a missing or unreadable resource is reported there instead of
    // in the log.
    static std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr);
    static bool Exists(std::string_view name);
    // A resource read as a record; nothing (and one log line) when it is
    // missing or does not read as one.
    template <JsonRecord T>
    static std::optional<T> Load(std::string_view name) {
        const std::optional<std::string> text = LoadText(name);
        if (!text) return std::nullopt;
        std::string error;
        std::optional<T> record = JsonUtility::FromJson<T>(*text, &error);
        if (!record) ReportUnreadable(name, error);
        return record;
    }
    // Every resource of type T at `path` or inside the folder `path` (all
    // resources for an empty path), in name order. A resource's type is the
    // "$type" text of its record; T names its own as T::kResourceType.
    template <JsonRecord T>
    static std::vector<T> LoadAll(std::string_view path) {
        std::vector<T> records;
        for (const std::string& name : FindAllOfType(path, T::kResourceType)) {
            if (std::optional<T> record = Load<T>(name)) records.push_back(std::move(*record));
        }
        return records;
    }
    static std::vector<std::string> FindAllOfType(std::string_view path, std::string_view type);
    // Every resource whose last name part is `name`, wherever it lies, in
    // name order.
    static std::vector<std::string> FindAll(std::string_view name);

    static std::filesystem::path root();

private:
    static std::optional<std::filesystem::path> Locate(std::string_view name, bool logMissing);
    static void ReportUnreadable(std::string_view name, const std::string& error);
};

}  // namespace engine
