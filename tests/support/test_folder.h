#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

// A new, empty folder under the build's test folder (MARBLECAST_TEST_TMP, or
// the system's temporary folder), named after `prefix`, the process and a
// count, so that tests run in parallel or one after another never share files.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const char* root = std::getenv("MARBLECAST_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path()) /
        (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
