#include "engine/app/resources.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/core/debug.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> kExtensions = {"", ".json", ".txt"};

bool IsResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code failure;
    return std::filesystem::is_regular_file(path, failure);
}

bool IsResourceFile(const std::filesystem::path& path) {
    const std::filesystem::path extension = path.extension();
    return extension == ".json" || extension == ".txt";
}

}  // namespace

std::filesystem::path Resources::root() {
    return std::filesystem::path(Application::dataPath()) / "resources";
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view name, bool logMissing) {
    if (!IsResourceName(name)) {
        Debug::LogError("Resources: \"" + std::string(name) +
                        "\" is not a resource name (no absolute paths, no \"..\")");
        return std::nullopt;
    }
    const std::filesystem::path base = root() / name;
    for (std::string_view extension : kExtensions) {
        std::filesystem::path candidate = base;
        candidate += extension;
        if (IsRegularFile(candidate)) return candidate;
    }
    if (logMissing) {
        Debug::LogWarning("Resources: no resource \"" + std::string(name) + "\" in " +
                          root().string());
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string* error) {
    const std::optional<std::filesystem::path> file = Locate(name, error == nullptr);
    if (!file) {
        if (error != nullptr) *error = "no resource \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    std::string reason;
    std::optional<std::string> text = AtomicFile::Read(*file, &reason);
    if (text) return text;
    if (error != nullptr) {
        *error = std::move(reason);
    } else {
        Debug::LogError("Resources: " + reason);
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view name) { return Locate(name, false).has_value(); }

std::vector<std::string> Resources::FindAll(std::string_view name) {
    std::vector<std::string> found;
    const std::filesystem::path folder = root();
    std::error_code failure;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        const std::filesystem::path& path = it->path();
        if (!IsRegularFile(path) || !IsResourceFile(path) || path.stem() != name) continue;
        std::filesystem::path resource = path.lexically_relative(folder);
        resource.replace_extension();
        found.push_back(resource.generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

namespace {

bool HasType(const std::filesystem::path& file, std::string_view type) {
    std::string reason;
    const std::optional<std::string> text = AtomicFile::Read(file, &reason);
    if (!text) return false;
    const nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
    if (!record.is_object()) return false;
    const auto found = record.find("$type");
    return found != record.end() && found->is_string() && found->get<std::string>() == type;
}

std::string NameOf(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::filesystem::path resource = file.lexically_relative(folder);
    resource.replace_extension();
    return resource.generic_string();
}

}  // namespace

std::vector<std::string> Resources::FindAllOfType(std::string_view path, std::string_view type) {
    std::vector<std::string> found;
    const std::filesystem::path folder = root();
    if (!path.empty() && !IsResourceName(path)) {
        Debug::LogError("Resources: \"" + std::string(path) +
                        "\" is not a resource name (no absolute paths, no \"..\")");
        return found;
    }
    if (!path.empty()) {
        if (const std::optional<std::filesystem::path> file = Locate(path, false)) {
            if (HasType(*file, type)) found.push_back(NameOf(*file, folder));
        }
    }
    const std::filesystem::path start = path.empty() ? folder : folder / path;
    std::error_code failure;
    if (std::filesystem::is_directory(start, failure)) {
        for (auto it = std::filesystem::recursive_directory_iterator(start, failure);
             !failure && it != std::filesystem::recursive_directory_iterator();
             it.increment(failure)) {
            if (IsRegularFile(it->path()) && IsResourceFile(it->path()) &&
                HasType(it->path(), type)) {
                found.push_back(NameOf(it->path(), folder));
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void Resources::ReportUnreadable(std::string_view name, const std::string& error) {
    Debug::LogError("Resources: \"" + std::string(name) + "\" is not a valid record: " + error);
}

}  // namespace engine
