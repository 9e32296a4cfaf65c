#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/publisher_sdk/ads_manager.h"
#include "game/publisher_sdk/event_tracker.h"
#include "game/publisher_sdk/trellis.h"
#include "game/publisher_sdk/trellis_logger.h"
#include "services/ads/ad_mediation.h"
#include "services/audio_ads/audio_ad_sdk.h"
#include "services/social/social_sdk.h"
#include "tests/engine/app/app_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace Kestrel;

namespace {

std::string SettingsText(bool verbose, bool initializeOnLoad) {
    return std::string(R"({"$type":"TrellisSettings","verboseLogging":)") +
           (verbose ? "true" : "false") + R"(,"adSettings":{"initializeOnLoad":)" +
           (initializeOnLoad ? "true" : "false") +
           R"(,"adInitializationOrder":84,"delay":2,"interstitialInterval":30,)"
           R"("AOS_IS_AdUnitID":"is","AOS_RV_AdUnitID":"rv"},"sdkKey":"key"})";
}

// The SDK's start against settings resources of the test's own, with the
// lines that reach the printing handler kept.
class TrellisTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Time::SetDeterministic(true);
        printed_ = LogCapture::Install();
    }
    void TearDown() override {
        Debug::ResetLogHandler();
        AppFixture::TearDown();
    }

    void UseResources(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            WriteFile(folder() / "assets" / "resources" / name, text);
        }
        ApplicationOptions options;
        options.assetsDir = (folder() / "assets").string();
        options.dataDir = (folder() / "data").string();
        Application::UseFolders(options);
    }

    std::size_t Printed(const std::string& part) const {
        std::size_t count = 0;
        for (const LogCapture::Line& line : printed_->lines()) {
            if (line.message.find(part) != std::string::npos) ++count;
        }
        return count;
    }

    std::shared_ptr<LogCapture> printed_;
};

TEST_F(TrellisTest, TheSettingsResourceMustBeOneAndOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool loaded;
        std::size_t searchedAll;
    };
    const std::vector<Case> cases = {
        {"one at its path", {{"TrellisSettings.json", SettingsText(true, true)}}, true, 0},
        {"one elsewhere", {{"sdk/Other.json", SettingsText(true, true)}}, true, 1},
        {"two",
         {{"TrellisSettings.json", SettingsText(true, true)},
          {"TrellisSettings/Copy.json", SettingsText(true, true)}},
         false,
         0},
        {"none", {{"Other.json", R"({"$type":"Else"})"}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseResources(c.files);
        Trellis::LoadTrellisSettings();
        EXPECT_EQ(Trellis::settings() != nullptr, c.loaded);
        EXPECT_EQ(Printed("NOT found, search all"), c.searchedAll);
        EXPECT_EQ(Printed("[TRELLIS] Found 0 or multiple TrellisSettingss in Resources folder. "
                          "There should only be one."),
                  c.loaded ? 0u : 1u);
    }
}

TEST_F(TrellisTest, TheLoggerPrintsOnlyWhenVerboseButAlwaysSaysItIsInstalled) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        TearDown();
        SetUp();
        UseResources({{"TrellisSettings.json", SettingsText(verbose, true)}});
        Trellis::AfterAssembliesLoaded();
        Debug::Log("a line of the game");
        Debug::LogError("an error of the game");
        Trellis::logger()->LogError("[TRELLIS]", "an SDK error");
        EXPECT_EQ(Printed("[TRELLIS] Using Trellis logger"), 1u);
        EXPECT_EQ(Printed("a line of the game"), verbose ? 1u : 0u);
        EXPECT_EQ(Printed("an error of the game"), verbose ? 1u : 0u);
        std::size_t asWarning = 0;
        for (const LogCapture::Line& line : printed_->lines()) {
            if (line.message.find("an SDK error") != std::string::npos) {
                EXPECT_EQ(line.type, LogType::Warning);
                ++asWarning;
            }
        }
        EXPECT_EQ(asWarning, verbose ? 1u : 0u);
        // A second start (a new run after a reset) wraps the printing
        // handler, not the SDK's own logger.
        Trellis::AfterAssembliesLoaded();
        EXPECT_EQ(Trellis::logger()->logHandler(), printed_);
    }
}

TEST_F(TrellisTest, InitializeOnLoadOffPreparesTheAdsButStartsOnlyTheTracker) {
    for (const bool initializeOnLoad : {false, true}) {
        SCOPED_TRACE(initializeOnLoad ? "on" : "off");
        TearDown();
        SetUp();
        UseResources({{"TrellisSettings.json", SettingsText(true, initializeOnLoad)}});
        Trellis::AfterAssembliesLoaded();
        Trellis::AfterSceneLoad();
        RunSeconds(1.0f);
        EXPECT_NE(AdsManager::settings(), nullptr);
        EXPECT_EQ(AdsManager::isInitialized(), initializeOnLoad);
        EXPECT_TRUE(EventTracker::isInitialized());
        EXPECT_TRUE(AdsManager::HAS_USER_CONSENT());
        EXPECT_EQ(AdsManager::US_PRIVACY_STRING(), "1---");
    }
}

TEST_F(TrellisTest, ASocialSdkThatFailsToStartIsAWarningAndTheStartGoesOn) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "starts");
        TearDown();
        SetUp();
        UseResources({{"TrellisSettings.json", SettingsText(true, true)}});
        SocialSimulation social;
        social.initializeFails = fails;
        SocialSdk::SetSimulation(social);
        Trellis::AfterAssembliesLoaded();
        Trellis::AfterSceneLoad();
        RunSeconds(2.0f);
        EXPECT_EQ(Printed("[TRELLIS] Failed to initialize the social SDK"), fails ? 1u : 0u);
        EXPECT_EQ(SocialSdk::activationCount(), fails ? 0 : 1);
        EXPECT_TRUE(EventTracker::isInitialized());
        EXPECT_TRUE(AdsManager::isInitialized());
    }
}

TEST_F(TrellisTest, TheSimulatedNetworksTakeTheirSettingsFromResourcesUnlessATestChose) {
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen by the test" : "from the resources");
        TearDown();
        SetUp();
        UseResources({{"AdSimulation.json",
                       R"({"$type":"AdSimulation","fillRate":0.25,"networkName":"Shipped"})"},
                      {"AudioAdSimulation.json",
                       R"({"$type":"AudioAdSimulation","adSeconds":3,"fillRate":1})"}});
        if (chosen) {
            AdMediation::SetSimulation(AdSimulation{});
            AudioAdSdk::SetSimulation(AudioAdSimulation{});
        }
        AdMediation::SetSdkKey("key");
        AdMediation::Initialize();
        AudioAdSdk::Initialize("audio", "store");
        EXPECT_EQ(AdMediation::simulation().networkName, chosen ? "Simulated Network" : "Shipped");
        EXPECT_EQ(AdMediation::simulation().fillRate, chosen ? 1.0f : 0.25f);
        EXPECT_EQ(AudioAdSdk::simulation().adSeconds, chosen ? 10.0f : 3.0f);
    }
}

}  // namespace
