#include "services/paint/paint_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/core/debug.h"
#include "engine/core/printable_text.h"

// Own private copies of the PNG coder, so its global settings (the row
// order) are ours alone.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

using namespace engine;

namespace {

void AppendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

std::optional<std::string> Encode(int width, int height, const std::vector<Color32>& pixels) {
    std::string png;
    // The file wants the top row first.
    stbi_flip_vertically_on_write(1);
    const int ok =
        stbi_write_png_to_func(AppendToString, &png, width, height, 4, pixels.data(), width * 4);
    if (ok == 0) return std::nullopt;
    return png;
}

// Empty with the reason when the bytes are not a PNG of this size.
std::string Decode(const std::string& png, int width, int height, std::vector<Color32>& pixels) {
    stbi_set_flip_vertically_on_load(1);
    int fileWidth = 0;
    int fileHeight = 0;
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &fileWidth, &fileHeight, &channels, 4);
    if (data == nullptr)
        return "not a readable PNG: " + PrintableText::OneLine(stbi_failure_reason());
    std::string problem;
    if (fileWidth != width || fileHeight != height) {
        problem = std::to_string(fileWidth) + "x" + std::to_string(fileHeight) + " instead of " +
                  std::to_string(width) + "x" + std::to_string(height);
    } else {
        const auto* first = reinterpret_cast<const Color32*>(data);
        pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    }
    stbi_image_free(data);
    return problem;
}

void KeepAside(const std::filesystem::path& file, const std::string& reason) {
    const AtomicFile::AsideResult aside = AtomicFile::KeepAside(file, AtomicFile::AsideMode::Move);
    if (aside.path.empty()) {
        Debug::LogWarning("Paint: " + file.string() + " is damaged (" + reason +
                          ") and could not be kept aside (" + aside.error +
                          "); starting unpainted");
        return;
    }
    Debug::LogWarning("Paint: " + file.string() + " is damaged (" + reason + "); kept it as " +
                      aside.path.filename().string() + " and started unpainted");
}

// Empty when `folder` is a real folder (made when missing), else why paint
// cannot go there. A link at its name is refused, not followed, so paint
// never lands outside the data folder, as the save never does.
std::string FolderProblem(const std::filesystem::path& folder) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "the folder is a link, which paint is not written through";
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    return {};
}

}  // namespace

bool PaintFile::IsValidName(std::string_view saveName) {
    if (saveName.empty() || saveName.find("..") != std::string_view::npos) return false;
    for (const char c : saveName) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::filesystem::path PaintFile::Folder() {
    return std::filesystem::path(Application::persistentDataPath()) / "paint";
}

std::filesystem::path PaintFile::PathFor(std::string_view saveName) {
    return Folder() / (std::string(saveName) + ".png");
}

bool PaintFile::Write(const std::filesystem::path& file, int width, int height,
                      const std::vector<Color32>& pixels) {
    const bool sized =
        width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height;
    const std::optional<std::string> png =
        sized ? Encode(width, height, pixels) : std::optional<std::string>();
    if (!png) {
        Debug::LogError("Paint: could not encode " + file.string());
        return false;
    }
    std::string error = FolderProblem(file.parent_path());
    if (!error.empty() || !AtomicFile::Write(file, *png, &error)) {
        Debug::LogError("Paint: could not save " + file.string() + " (" + error + ")");
        return false;
    }
    return true;
}

PaintFile::Outcome PaintFile::Read(const std::filesystem::path& file, int width, int height,
                                   std::vector<Color32>& pixels) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return Outcome::Missing;
    std::string error;
    const std::optional<std::string> png = AtomicFile::Read(file, &error);
    if (!png) {
        Debug::LogWarning("Paint: cannot read " + file.string() + " (" + error +
                          "); starting unpainted");
        return Outcome::Damaged;
    }
    const std::string problem = Decode(*png, width, height, pixels);
    if (!problem.empty()) {
        KeepAside(file, problem);
        return Outcome::Damaged;
    }
    return Outcome::Loaded;
}
