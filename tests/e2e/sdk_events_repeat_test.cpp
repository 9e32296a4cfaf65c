#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Ten levels played headless by the scripted player, twice with the same
// seed: the publisher SDK's record of the run (its units, the interstitials
// asked for and the stages) is the same file both times.
TEST(SdkEventsRepeatTest, TenLevelsWriteTheSameSdkEventsTwice) {
    const fs::path folder = FreshTestFolder("sdk-events-repeat");
    std::vector<std::string> files;
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const fs::path data = folder / run;
        const ProgramRun played = RunBuiltProgram(
            {"--headless", "--autoplay", "10", "--seed", "7", "--data-dir", data.string()}, folder);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        files.push_back(ReadText(data / "sdk_events.jsonl"));
    }
    EXPECT_EQ(files[0], files[1]);
    const std::string& events = files[0];
    for (const char* step : {"CreateBanner", "CreateInterstitial", "CreateRewarded"}) {
        EXPECT_EQ(Count(events, std::string(R"("event":"create","step":")") + step + '"'), 1u)
            << step;
    }
    EXPECT_GT(Count(events, R"("event":"interstitial_request","shown":true)"), 0u);
    // Each of the ten levels is tried and cleared once (an eleventh may be
    // begun before the run ends).
    EXPECT_EQ(Count(events, R"("event":"clear_stage")"), 10u);
    EXPECT_GE(Count(events, R"("event":"try_stage")"), 10u);
    EXPECT_EQ(Count(events, R"("name":"Stage10")"), 1u);
    fs::remove_all(folder);
}

}  // namespace
