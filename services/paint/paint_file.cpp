#include "services/paint/paint_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/app/application.h"
#include "engine/app/atomic_file.h"
#include "engine/core/debug.h"
#include "engine/core/printable_text.h"
#include "engine/core/runtime.h"

namespace {

// The most one allocation of the PNG decoder may take, set around each
// decode from the texture's size. A compressed stream that expands far
// beyond the pixels its header declares then fails as damaged instead of
// taking the memory.
thread_local std::size_t decoderAllowance = 0;

void* AllowedMalloc(std::size_t size) {
    return size <= decoderAllowance ? std::malloc(size) : nullptr;
}

void* AllowedRealloc(void* block, std::size_t size) {
    return size <= decoderAllowance ? std::realloc(block, size) : nullptr;
}

}  // namespace

// Own private copies of the PNG coder, so its global settings (the row
// order) and its allocations are ours alone.
#define STBI_MALLOC(size) AllowedMalloc(size)
#define STBI_REALLOC(block, size) AllowedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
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

// A paint file's rows as a decoder holds them: a filter byte and the pixels
// at 16 bits a channel, the deepest a PNG of these pixels may be.
std::uintmax_t RowBytes(int width, int height) {
    return static_cast<std::uintmax_t>(height) * (1 + 8 * static_cast<std::uintmax_t>(width));
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Empty with the reason when the bytes are not a PNG of this size. The
// header is checked first, so a file declaring a huge picture is refused
// before anything is decoded.
std::string Decode(const std::string& png, int width, int height, std::vector<Color32>& pixels) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
    const int length = static_cast<int>(png.size());
    int fileWidth = 0;
    int fileHeight = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, length, &fileWidth, &fileHeight, &channels) == 0) {
        const char* failure = stbi_failure_reason();
        return "not a readable PNG: " + PrintableText::OneLine(failure != nullptr ? failure : "");
    }
    if (fileWidth != width || fileHeight != height) {
        return SizeText(fileWidth, fileHeight) + " instead of " + SizeText(width, height);
    }
    stbi_set_flip_vertically_on_load(1);
    // Every buffer the decoder needs for a file within the size limit (the
    // compressed data, the rows, the pixels) fits twice that limit.
    decoderAllowance = static_cast<std::size_t>(2 * PaintFile::LargestFile(width, height));
    stbi_uc* data = stbi_load_from_memory(bytes, length, &fileWidth, &fileHeight, &channels, 4);
    decoderAllowance = 0;
    if (data == nullptr) {
        // Within the allowance only a stream that expands beyond its
        // pixels runs out of memory (some of those failures give no reason).
        const char* failure = stbi_failure_reason();
        const std::string reason = failure != nullptr ? failure : "outofmem";
        if (reason == "outofmem") {
            return "its data expands beyond a " + SizeText(width, height) + " picture";
        }
        return "not a readable PNG: " + PrintableText::OneLine(reason);
    }
    const auto* first = reinterpret_cast<const Color32*>(data);
    pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    stbi_image_free(data);
    return std::string();
}

// The first paint of the run that could not be saved; it lasts until the
// runtime is reset.
std::string& FirstFailure() {
    static std::string failure;
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("PaintFile", [] { failure.clear(); });
        return true;
    }();
    (void)resetHookInstalled;
    return failure;
}

// When the folder cannot be written every area of every level fails alike,
// so only the first failure of a run is an error (and the run's unsaved
// data); the others go to the log file alone.
void ReportNotSaved(const std::string& what) {
    std::string& first = FirstFailure();
    if (!first.empty()) {
        Debug::Log("Paint: " + what);
        return;
    }
    first = "Paint is not saved: " + what;
    Debug::LogError(first + "; later paint that cannot be saved goes to the log file only");
    Application::ReportUnsavedData(first);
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
    return std::filesystem::path(Application::persistentDataPath()) / Application::kPaintFolderName;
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
        ReportNotSaved("could not encode " + file.string());
        return false;
    }
    std::string error = FolderProblem(file.parent_path());
    if (!error.empty() || !AtomicFile::Write(file, *png, &error)) {
        ReportNotSaved("could not save " + file.string() + " (" + error + ")");
        return false;
    }
    return true;
}

const std::string& PaintFile::writeFailure() { return FirstFailure(); }

std::uintmax_t PaintFile::LargestFile(int width, int height) {
    const std::uintmax_t rows = RowBytes(width, height);
    return rows + rows / 64 + kRoomForChunks;
}

PaintFile::Outcome PaintFile::Read(const std::filesystem::path& file, int width, int height,
                                   std::vector<Color32>& pixels) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return Outcome::Missing;
    const std::uintmax_t largest = LargestFile(width, height);
    const AtomicFile::ReadResult read = AtomicFile::ReadRegular(file, largest);
    if (read.status == AtomicFile::ReadStatus::TooLarge) {
        KeepAside(file, "larger than the " + std::to_string(largest) + " bytes a " +
                            SizeText(width, height) + " paint file can take");
        return Outcome::Damaged;
    }
    if (read.status != AtomicFile::ReadStatus::Read) {
        Debug::LogWarning("Paint: cannot read " + file.string() + " (" + read.error +
                          "); starting unpainted");
        return Outcome::Damaged;
    }
    const std::string problem = Decode(read.contents, width, height, pixels);
    if (!problem.empty()) {
        KeepAside(file, problem);
        return Outcome::Damaged;
    }
    return Outcome::Loaded;
}
