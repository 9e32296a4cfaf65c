#include "engine/app/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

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

}  // namespace

std::filesystem::path AtomicFile::TemporaryPathFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

std::filesystem::path AtomicFile::AsidePathFor(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp =
        ".bad-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::filesystem::path aside = file;
    aside += stamp;
    std::error_code ignored;
    for (int copy = 2; std::filesystem::exists(aside, ignored); ++copy) {
        aside = file;
        aside += stamp + "-" + std::to_string(copy);
    }
    return aside;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view contents,
                       std::string* error) {
    const std::filesystem::path temporary = TemporaryPathFor(file);
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    SyncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, std::string* error) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Fail(error, Describe("cannot open", file));
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) {
        Fail(error, Describe("cannot read", file));
        return std::nullopt;
    }
    return std::move(contents).str();
}

}  // namespace engine
