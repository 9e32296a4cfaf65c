#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "services/analytics/analytics.h"
#include "services/analytics/events_file.h"

using namespace engine;

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    const char* root = std::getenv("MARBLECAST_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path()) /
        ("analytics-" + name);
    std::filesystem::remove_all(folder);
    return folder;
}

// Every line of the file, each parsed on its own (a line that is not one
// JSON object fails the test).
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << "not a JSON object: " << line;
        lines.push_back(parsed);
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        EventsFile::SetFolder(folder);
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }
    std::filesystem::path folder;
};

TEST_F(AnalyticsTest, ProgressionEventsBecomeJsonLinesInOrder) {
    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "3");
    PlayerLoop::RunFrames(30);
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, "3");
    Analytics::NewProgressionEvent(ProgressionStatus::Fail, "4");

    const std::vector<nlohmann::json> lines = ReadLines(folder / EventsFile::kFileName);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Start", "3"}, {"Complete", "3"}, {"Fail", "4"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const nlohmann::json& line = lines[i + 1];
        EXPECT_EQ(line["sdk"], "analytics");
        EXPECT_EQ(line["event"], "progression");
        EXPECT_EQ(line["status"], expected[i].first);
        EXPECT_EQ(line["progression"], expected[i].second);
    }
    EXPECT_NEAR(lines[2]["t"].get<double>() - lines[1]["t"].get<double>(), 0.5, 0.001);

    ASSERT_EQ(Analytics::events().size(), 4u);
    EXPECT_EQ(Analytics::events()[2].status, ProgressionStatus::Complete);
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDropped) {
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "1");
    EXPECT_TRUE(Analytics::events().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / EventsFile::kFileName));
}

TEST_F(AnalyticsTest, AwkwardTextStaysOneValidLine) {
    const std::vector<std::string> texts = {"quote \" and backslash \\", "two\nlines",
                                            "bad utf-8 \xff\xfe", std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        EXPECT_TRUE(EventsFile::Append("analytics", "custom", {{"text", text}}));
    }
    const std::vector<nlohmann::json> lines = ReadLines(folder / EventsFile::kFileName);
    ASSERT_EQ(lines.size(), texts.size());
    EXPECT_EQ(lines[1]["text"], "two\nlines");
    EXPECT_EQ(lines[3]["text"], std::string("nul\0byte", 8));
}

TEST_F(AnalyticsTest, FieldsKeepTheirTypes) {
    EventsFile::Append(
        "test", "typed",
        {{"text", std::string("a")}, {"number", 2.5}, {"count", std::int64_t{7}}, {"flag", true}});
    const nlohmann::json line = ReadLines(folder / EventsFile::kFileName).at(0);
    EXPECT_TRUE(line["text"].is_string());
    EXPECT_EQ(line["number"], 2.5);
    EXPECT_TRUE(line["count"].is_number_integer());
    EXPECT_EQ(line["flag"], true);
}

TEST_F(AnalyticsTest, AnUnwritableFolderKeepsEventsInMemory) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    EventsFile::SetFolder(folder / "blocker");

    Analytics::Initialize();
    Analytics::NewProgressionEvent(ProgressionStatus::Start, "1");
    EXPECT_FALSE(EventsFile::Append("analytics", "custom"));
    EXPECT_EQ(Analytics::events().size(), 2u);
}

// The events file is appended to, so a link at its name would add the
// game's lines to whatever file it points at: it is refused, not followed.
TEST_F(AnalyticsTest, ALinkAtTheEventsFilesNameIsNotWrittenThrough) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path notes = folder / "players-notes.txt";
    std::ofstream(notes) << "my own notes\n";
    const std::filesystem::path file = folder / EventsFile::kFileName;
    for (const std::filesystem::path& target : {notes, folder / "nowhere"}) {
        SCOPED_TRACE(target.string());
        std::filesystem::remove(file);
        std::filesystem::create_symlink(target, file);
        Analytics::Initialize();
        Analytics::NewProgressionEvent(ProgressionStatus::Start, "1");
        EXPECT_FALSE(EventsFile::Append("attribution", "purchase"));
        EXPECT_EQ(Analytics::events().size(), 2u);
        Runtime::Reset();
        EventsFile::SetFolder(folder);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my own notes\n");
}

TEST_F(AnalyticsTest, WithoutAFolderNothingIsWritten) {
    EventsFile::SetFolder({});
    EXPECT_TRUE(EventsFile::path().empty());
    EXPECT_FALSE(EventsFile::Append("analytics", "custom"));
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, AFullEventsFileMovesAsideAndTheRecordStaysBounded) {
    const std::filesystem::path file = folder / EventsFile::kFileName;
    std::filesystem::path older = file;
    older += ".1";
    const std::string padding(1000, 'x');
    // Enough lines to fill the file past its cap twice over.
    const std::size_t lines = 2 * EventsFile::kFileCap / padding.size() + 10;
    for (std::size_t i = 0; i < lines; ++i) {
        ASSERT_TRUE(EventsFile::Append("test", "padding", {{"text", padding}}));
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(file), EventsFile::kFileCap);
    EXPECT_LE(std::filesystem::file_size(older), EventsFile::kFileCap);
    // No line is cut in two by the move.
    EXPECT_FALSE(ReadLines(file).empty());
    EXPECT_FALSE(ReadLines(older).empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
