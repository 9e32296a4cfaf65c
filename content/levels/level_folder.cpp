#include "content/levels/level_folder.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "content/levels/level_file.h"
#include "engine/app/application.h"
#include "engine/core/runtime.h"

using namespace engine;

std::filesystem::path LevelFolder::BuiltIn() {
    const std::string& data = Application::dataPath();
    const std::filesystem::path root =
        data.empty() ? Application::ResolveDataPath("") : std::filesystem::path(data);
    return root / "levels";
}

LevelFolder::Result LevelFolder::Load(const std::filesystem::path& folder) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, failure);
         !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
        if (it->path().extension() == ".json" && it->is_regular_file(failure)) {
            files.push_back(it->path());
        }
    }
    if (failure) return {{}, {folder.string() + ": cannot read the level folder"}};
    std::sort(files.begin(), files.end());
    return LoadFiles(files);
}

namespace {

// The catalogue of the current run, with the folder it was read from: a run
// with another --assets folder reads its own.
struct RunCatalogue {
    std::filesystem::path folder;
    std::optional<LevelFolder::Result> read;
    bool reported = false;
};

RunCatalogue& ThisRunsCatalogue() {
    static RunCatalogue catalogue;
    static const bool forgottenOnReset = [] {
        Runtime::SetResetHook("LevelFolder", [] { catalogue = RunCatalogue{}; });
        return true;
    }();
    (void)forgottenOnReset;
    return catalogue;
}

}  // namespace

const LevelFolder::Result& LevelFolder::ThisRun() {
    RunCatalogue& catalogue = ThisRunsCatalogue();
    const std::filesystem::path folder = BuiltIn();
    if (!catalogue.read || catalogue.folder != folder) {
        catalogue = RunCatalogue{folder, Load(folder), false};
    }
    return *catalogue.read;
}

std::vector<std::string> LevelFolder::UnreportedErrors() {
    const Result& read = ThisRun();
    RunCatalogue& catalogue = ThisRunsCatalogue();
    if (catalogue.reported) return {};
    catalogue.reported = true;
    std::vector<std::string> lines = read.errors;
    if (read.levels.empty()) lines.push_back(NoValidLevel(catalogue.folder.string()));
    return lines;
}

std::string LevelFolder::NoValidLevel(const std::string& where) {
    return "no valid level file in " + where;
}

LevelFolder::Result LevelFolder::LoadFiles(const std::vector<std::filesystem::path>& files) {
    Result result;
    for (const std::filesystem::path& file : files) {
        LevelFile::Result read = LevelFile::Load(file);
        if (!read.level) {
            result.errors.push_back(read.error);
            continue;
        }
        const auto same =
            std::find_if(result.levels.begin(), result.levels.end(),
                         [&](const LevelData& l) { return l.number == read.level->number; });
        if (same != result.levels.end()) {
            result.errors.push_back(
                read.level->fileName + ":" + std::to_string(read.level->numberLine) +
                ": duplicate level number " + std::to_string(read.level->number) + " (also in " +
                same->fileName + ")");
            continue;
        }
        result.levels.push_back(std::move(*read.level));
    }
    std::stable_sort(result.levels.begin(), result.levels.end(),
                     [](const LevelData& a, const LevelData& b) { return a.number < b.number; });
    return result;
}
