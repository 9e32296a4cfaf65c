#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/colour_chart_level.h"
#include "tests/support/program_run.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNumber = 21;

// The built program's scripted player on a generated level of every ball
// colour, one region each, played from its own assets folder. Matching the
// regions' tints to the wheel's colours once took longer than any player
// would wait (the ways of giving eleven regions eight colours), so the run
// never reached its line.
TEST(AutoplayManyColoursTest, FinishesALevelOfElevenColoursWithAtLeastTwoStars) {
    const fs::path folder = FreshTestFolder("autoplay-many-colours");
    ColourChartLevel::WriteAssets(folder / "assets", ColourChartLevel::kMostColours, kNumber);
    const ProgramRun run = RunBuiltProgram(
        {"--headless", "--autoplay", "1", "--level", std::to_string(kNumber), "--assets",
         (folder / "assets").string(), "--data-dir", (folder / "data").string()},
        folder);
    fs::remove_all(folder);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The wheel has eight slots, so three regions cannot have their own
    // colour: 8 of 11 regions right is two stars.
    const std::regex line("level " + std::to_string(kNumber) +
                          R"(: fill \d+ %, correctness \d+ %, match [\d.]+ %, (\d) stars)");
    std::smatch played;
    ASSERT_TRUE(std::regex_search(run.out, played, line)) << run.out;
    EXPECT_GE(std::stoi(played[1]), 2) << played[0];
}

}  // namespace
