#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/default_log_handler.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

// Each test works in a folder of its own under the build's test folder, so
// tests run in parallel never share a file.
class AppFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        const char* base = std::getenv("MARBLECAST_TEST_TMP");
        const std::filesystem::path root =
            base != nullptr ? std::filesystem::path(base)
                            : std::filesystem::temp_directory_path() / "marblecast-tests";
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder_ = root / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        PlayerPrefs::Close();
        Debug::defaultHandler().CloseLogFile();
        CoreFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }

    static void WriteFile(const std::filesystem::path& path, std::string_view contents) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream contents;
        contents << stream.rdbuf();
        return contents.str();
    }

private:
    std::filesystem::path folder_;
};
