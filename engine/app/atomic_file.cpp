#include "engine/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::string_view kAsideTag = ".bad-";
constexpr std::size_t kReadChunk = 64 * 1024;

std::string Describe(const std::string& action, const std::filesystem::path& path) {
    return action + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename itself only survives a power cut once the folder is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Creates a new temporary file next to `file` whose name no other writer, in
// this process or another, uses at the same time.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    static std::atomic<unsigned> sequence{0};
    for (;;) {
        temporary = file;
        temporary += std::string(kTemporaryTag) + std::to_string(::getpid()) + "-" +
                     std::to_string(sequence++);
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
}

AtomicFile::ReadResult Failed(AtomicFile::ReadStatus status, std::string error) {
    AtomicFile::ReadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// What stat says before anything is opened: a missing file, a link to
// nothing, or something that is not a regular file.
std::optional<AtomicFile::ReadResult> RefuseBeforeOpening(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        const int reason = errno;
        struct stat link {};
        if (reason == ENOENT && ::lstat(file.c_str(), &link) != 0) {
            return Failed(AtomicFile::ReadStatus::Missing, Describe("no file", file));
        }
        errno = reason;
        return Failed(AtomicFile::ReadStatus::Unreadable, Describe("cannot open", file));
    }
    if (!S_ISREG(info.st_mode)) {
        return Failed(AtomicFile::ReadStatus::Unreadable,
                      "cannot read " + file.string() + ": not a regular file");
    }
    return std::nullopt;
}

AtomicFile::ReadResult ReadOpened(int descriptor, const std::filesystem::path& file,
                                  std::uintmax_t largest) {
    struct stat info {};
    // Checked again on the open file: the path may have changed meanwhile.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Failed(AtomicFile::ReadStatus::Unreadable,
                      "cannot read " + file.string() + ": not a regular file");
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    const std::string tooLarge = file.string() + " holds " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(largest) + " accepted";
    if (size > largest) return Failed(AtomicFile::ReadStatus::TooLarge, tooLarge);
    AtomicFile::ReadResult result;
    result.contents.reserve(static_cast<std::size_t>(size));
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            return Failed(AtomicFile::ReadStatus::Unreadable, Describe("cannot read", file));
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (result.contents.size() + static_cast<std::size_t>(got) > largest) {
            return Failed(
                AtomicFile::ReadStatus::TooLarge,
                file.string() + " grew beyond the " + std::to_string(largest) + " bytes accepted");
        }
        result.contents.append(chunk, static_cast<std::size_t>(got));
    }
    result.status = AtomicFile::ReadStatus::Read;
    return result;
}

bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code failure;
    const std::uintmax_t sizeA = std::filesystem::file_size(a, failure);
    if (failure) return false;
    const std::uintmax_t sizeB = std::filesystem::file_size(b, failure);
    if (failure || sizeA != sizeB) return false;
    std::ifstream streamA(a, std::ios::binary);
    std::ifstream streamB(b, std::ios::binary);
    if (!streamA || !streamB) return false;
    std::vector<char> chunkA(kReadChunk);
    std::vector<char> chunkB(kReadChunk);
    while (streamA && streamB) {
        streamA.read(chunkA.data(), static_cast<std::streamsize>(chunkA.size()));
        streamB.read(chunkB.data(), static_cast<std::streamsize>(chunkB.size()));
        if (streamA.gcount() != streamB.gcount()) return false;
        if (!std::equal(chunkA.begin(), chunkA.begin() + streamA.gcount(), chunkB.begin())) {
            return false;
        }
    }
    return streamA.eof() && streamB.eof();
}

// "<seconds>" or "<seconds>-<n>" after the aside tag, as numbers that sort
// in the order the copies were made.
struct AsideCopy {
    std::filesystem::path path;
    long long seconds = 0;
    long long number = 1;
    bool operator<(const AsideCopy& other) const {
        return seconds != other.seconds ? seconds < other.seconds : number < other.number;
    }
};

std::optional<AsideCopy> ParseAsideName(const std::filesystem::path& path,
                                        std::string_view prefix) {
    const std::string name = path.filename().string();
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view stamp = std::string_view(name).substr(prefix.size());
    AsideCopy copy;
    copy.path = path;
    const std::size_t dash = stamp.find('-');
    const std::string_view seconds = stamp.substr(0, dash);
    if (!AllDigits(seconds)) return std::nullopt;
    std::from_chars(seconds.data(), seconds.data() + seconds.size(), copy.seconds);
    if (dash != std::string_view::npos) {
        const std::string_view number = stamp.substr(dash + 1);
        if (!AllDigits(number)) return std::nullopt;
        std::from_chars(number.data(), number.data() + number.size(), copy.number);
    }
    return copy;
}

// The copies kept aside for `file`, oldest first.
std::vector<AsideCopy> KeptCopies(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(kAsideTag);
    std::vector<AsideCopy> copies;
    std::error_code failure;
    for (auto it = std::filesystem::directory_iterator(FolderOf(file), failure);
         !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
        std::error_code typeFailure;
        if (!it->is_regular_file(typeFailure)) continue;
        if (std::optional<AsideCopy> copy = ParseAsideName(it->path(), prefix)) {
            copies.push_back(std::move(*copy));
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

std::filesystem::path NewAsidePath(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp =
        std::string(kAsideTag) +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::path aside = file;
    aside += stamp;
    std::error_code ignored;
    for (int copy = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ignored));
         ++copy) {
        aside = file;
        aside += stamp + "-" + std::to_string(copy);
    }
    return aside;
}

// A copy goes through a temporary file, so a copy cut short by a crash is
// never mistaken for a kept file.
bool CopyAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& error) {
    std::filesystem::path temporary;
    const int descriptor = CreateTemporary(aside, temporary);
    if (descriptor < 0) {
        error = Describe("cannot create", temporary);
        return false;
    }
    ::close(descriptor);
    std::error_code failure;
    std::filesystem::copy_file(file, temporary, std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (!failure) std::filesystem::rename(temporary, aside, failure);
    if (failure) {
        error = failure.message();
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view contents,
                       std::string* error) {
    std::filesystem::path temporary;
    const int descriptor = CreateTemporary(file, temporary);
    if (descriptor < 0) return Fail(error, Describe("cannot create", temporary));
    const bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
    std::string reason = written ? std::string() : Describe("cannot write", temporary);
    if (::close(descriptor) != 0 && written) reason = Describe("cannot write", temporary);
    if (reason.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        reason = Describe("cannot replace", file);
    }
    if (!reason.empty()) {
        ::unlink(temporary.c_str());
        return Fail(error, std::move(reason));
    }
    SyncFolder(FolderOf(file));
    return true;
}

AtomicFile::ReadResult AtomicFile::ReadRegular(const std::filesystem::path& file,
                                               std::uintmax_t largest) {
    if (std::optional<ReadResult> refused = RefuseBeforeOpening(file)) return std::move(*refused);
    // Without blocking: a named pipe put there after the check must not
    // stall the program.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Failed(errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable,
                      Describe("cannot open", file));
    }
    ReadResult result = ReadOpened(descriptor, file, largest);
    ::close(descriptor);
    return result;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, std::string* error) {
    ReadResult result = ReadRegular(file);
    if (result.status == ReadStatus::Read) return std::move(result.contents);
    Fail(error, std::move(result.error));
    return std::nullopt;
}

bool AtomicFile::IsTemporaryName(std::string_view fileName) {
    const std::size_t tag = fileName.rfind(kTemporaryTag);
    if (tag == std::string_view::npos || tag == 0) return false;
    const std::string_view suffix = fileName.substr(tag + kTemporaryTag.size());
    const std::size_t dash = suffix.find('-');
    return dash != std::string_view::npos && AllDigits(suffix.substr(0, dash)) &&
           AllDigits(suffix.substr(dash + 1));
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> stale;
    std::error_code failure;
    for (auto it = std::filesystem::directory_iterator(folder, failure);
         !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
        std::error_code typeFailure;
        if (IsTemporaryName(it->path().filename().string()) && it->is_regular_file(typeFailure)) {
            stale.push_back(it->path());
        }
    }
    int removed = 0;
    for (const std::filesystem::path& path : stale) {
        std::error_code removeFailure;
        if (std::filesystem::remove(path, removeFailure)) ++removed;
    }
    return removed;
}

AtomicFile::AsideResult AtomicFile::KeepAside(const std::filesystem::path& file, AsideMode mode) {
    AsideResult result;
    std::vector<AsideCopy> copies = KeptCopies(file);
    for (const AsideCopy& copy : copies) {
        if (!SameContent(file, copy.path)) continue;
        result.path = copy.path;
        result.alreadyKept = true;
        std::error_code ignored;
        if (mode == AsideMode::Move) std::filesystem::remove(file, ignored);
        return result;
    }
    const std::filesystem::path aside = NewAsidePath(file);
    std::error_code failure;
    if (mode == AsideMode::Move) {
        std::filesystem::rename(file, aside, failure);
        if (failure) {
            result.error = failure.message();
            return result;
        }
    } else if (!CopyAside(file, aside, result.error)) {
        return result;
    }
    result.path = aside;
    // Only once the new copy is safe does the newest old one give way.
    if (static_cast<int>(copies.size()) >= kMostKeptAside) {
        std::filesystem::remove(copies.back().path, failure);
    }
    return result;
}

}  // namespace engine
