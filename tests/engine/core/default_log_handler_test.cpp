#include "engine/core/default_log_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DefaultLogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("log-handler");
        handler_.SetEchoPlainLines(false);
    }
    void TearDown() override {
        handler_.CloseLogFile();
        fs::remove_all(folder_);
    }

    fs::path log() const { return folder_ / "marblecast.log"; }

    fs::path folder_;
    DefaultLogHandler handler_;
};

TEST_F(DefaultLogHandlerTest, EveryLineOfTheFileHasItsTimeStampAndLevel) {
    ASSERT_TRUE(handler_.OpenLogFile(log()));
    handler_.LogFormat(LogType::Log, nullptr, "started");
    handler_.LogFormat(LogType::Warning, nullptr, "first part\nsecond part \n");
    handler_.LogFormat(LogType::Error, nullptr, "gone wrong");
    const std::vector<std::string> lines = Lines(log());
    const std::vector<std::string> levels = {"info", "warning", "warning", "error"};
    const std::vector<std::string> texts = {"started", "first part", "second part", "gone wrong"};
    ASSERT_EQ(lines.size(), levels.size());
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (\w+) (.*))");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, stamp));
        EXPECT_EQ(match[1], levels[i]);
        EXPECT_EQ(match[2], texts[i]);
    }
}

TEST_F(DefaultLogHandlerTest, ALaterStartAddsToTheFileOfTheRunBefore) {
    ASSERT_TRUE(handler_.OpenLogFile(log()));
    handler_.LogFormat(LogType::Error, nullptr, "the run that crashed");
    handler_.CloseLogFile();
    ASSERT_TRUE(handler_.OpenLogFile(log()));
    handler_.LogFormat(LogType::Log, nullptr, "the next start");
    ASSERT_EQ(Lines(log()).size(), 2u);
    EXPECT_NE(Lines(log())[0].find("the run that crashed"), std::string::npos);
}

TEST_F(DefaultLogHandlerTest, TheFileMovesAsideAtItsCapSoTheLogStaysBounded) {
    {
        // A file left at the cap by an earlier run moves aside at the first line.
        std::ofstream(log()) << std::string(DefaultLogHandler::kLogFileCap - 10, 'x') << '\n';
    }
    ASSERT_TRUE(handler_.OpenLogFile(log()));
    const std::string line(1000, 'y');
    const std::uintmax_t lines = 3 * DefaultLogHandler::kLogFileCap / line.size();
    for (std::uintmax_t i = 0; i < lines; ++i) handler_.LogFormat(LogType::Log, nullptr, line);
    handler_.LogFormat(LogType::Log, nullptr, "the last line");
    handler_.CloseLogFile();

    const fs::path older = folder_ / "marblecast.log.1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(log()), DefaultLogHandler::kLogFileCap);
    EXPECT_LE(fs::file_size(older), DefaultLogHandler::kLogFileCap);
    EXPECT_FALSE(fs::exists(folder_ / "marblecast.log.2"));
    EXPECT_NE(Lines(log()).back().find("the last line"), std::string::npos);
    EXPECT_EQ(Lines(older).front().find('x'), std::string::npos) << "the old run's file was kept";
}

// Whatever sits at the log's name that is not a regular file of its own is
// refused with its reason, and the lines are not written through it.
TEST_F(DefaultLogHandlerTest, ALinkOrAPipeAtTheLogsNameIsNotWrittenThrough) {
    const fs::path elsewhere = folder_ / "players-notes.txt";
    std::ofstream(elsewhere) << "my own notes\n";
    struct LinkCase {
        const char* what;
        std::function<void()> make;
        std::string reason;
    };
    const std::vector<LinkCase> cases = {
        {"a link to the player's file", [&] { fs::create_symlink(elsewhere, log()); }, "link"},
        {"a link to nothing", [&] { fs::create_symlink(folder_ / "nowhere", log()); }, "link"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(log().c_str(), 0644), 0); },
         "not a regular file"},
        {"a folder", [&] { fs::create_directory(log()); }, "Is a directory"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(log());
        c.make();
        std::string error;
        EXPECT_FALSE(handler_.OpenLogFile(log(), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        handler_.LogFormat(LogType::Log, nullptr, "a line for the log");
        EXPECT_EQ(Lines(elsewhere), std::vector<std::string>{"my own notes"});
        EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
        handler_.CloseLogFile();
    }
}

// A message quoting a file (a PNG coder's complaint naming a chunk type) must
// not put the file's escape sequences on the terminal or in the log.
TEST_F(DefaultLogHandlerTest, ControlCharactersOfAMessageAreEscapedOnTheTerminalAndInTheFile) {
    ASSERT_TRUE(handler_.OpenLogFile(log()));
    ::testing::internal::CaptureStderr();
    handler_.LogFormat(LogType::Warning, nullptr, "chunk \x1b[2J unknown\r\nnext line");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "warning: chunk \\x1b[2J unknown\nnext line\n");
    const std::vector<std::string> lines = Lines(log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" warning chunk \\x1b[2J unknown"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].back(), 'n');
    EXPECT_NE(lines[1].find(" warning next line"), std::string::npos) << lines[1];
}

}  // namespace
