#include "engine/core/default_log_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
