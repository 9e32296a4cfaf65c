#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "services/analytics/events_file.h"
#include "services/attribution/attribution_sdk.h"

using namespace engine;

namespace {

class AttributionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        const char* root = std::getenv("MARBLECAST_TEST_TMP");
        folder =
            std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path()) /
            ("attribution-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        EventsFile::SetFolder(folder);
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / EventsFile::kFileName);
        std::string line;
        while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path folder;
};

TEST_F(AttributionTest, ReportsAreWrittenAsJsonLines) {
    AttributionSdk::TrackAdRevenue(
        {"SimulatedMediation", "USD", 0.025, "rv-unit", "Simulated Network", "skip_level"});
    AttributionSdk::TrackPurchase({"noads", 0.99, "EUR", "SIM.1"});
    AttributionSdk::TrackEvent("Stage10");

    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (const nlohmann::json& line : lines) EXPECT_EQ(line["sdk"], "attribution");
    EXPECT_EQ(lines[0]["event"], "ad_revenue");
    EXPECT_EQ(lines[0]["revenue"], 0.025);
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["network"], "Simulated Network");
    EXPECT_EQ(lines[0]["placement"], "skip_level");
    EXPECT_EQ(lines[1]["event"], "purchase");
    EXPECT_EQ(lines[1]["product"], "noads");
    EXPECT_EQ(lines[1]["currency"], "EUR");
    EXPECT_EQ(lines[2]["event"], "event");
    EXPECT_EQ(lines[2]["name"], "Stage10");

    const std::vector<AttributionRecord>& records = AttributionSdk::records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].kind, "event");
    EXPECT_EQ(records[2].name, "Stage10");
}

TEST_F(AttributionTest, NamelessReportsAreRefused) {
    AttributionSdk::TrackEvent("");
    AttributionSdk::TrackPurchase({});
    EXPECT_TRUE(AttributionSdk::records().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AttributionTest, TheFirstLiveComponentIsTheInstance) {
    EXPECT_EQ(AttributionSdk::instance(), nullptr);
    auto* first = GameObject::Create("attribution")->AddComponent<AttributionSdk>();
    auto* second = GameObject::Create("attribution 2")->AddComponent<AttributionSdk>();
    EXPECT_EQ(AttributionSdk::instance(), first);
    Object::Destroy(first->gameObject());
    PlayerLoop::RunFrame();
    EXPECT_EQ(AttributionSdk::instance(), nullptr);
    (void)second;
}

}  // namespace
