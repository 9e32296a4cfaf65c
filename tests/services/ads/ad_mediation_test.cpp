#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "services/ads/ad_mediation.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

constexpr const char* kInter = "inter-unit";
constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kBanner = "banner-unit";

// Writes every callback as "<format> <what>" and checks that none of them
// runs while the game is still inside a call into the SDK.
class AdMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        AdMediation::SetSdkKey("test-sdk-key");
        Subscribe("INTER", AdMediation::interstitialEvents());
        Subscribe("REWARDED", AdMediation::rewardedEvents());
        Subscribe("BANNER", AdMediation::bannerEvents());
        AdMediation::rewardedEvents().OnAdReceivedReward.Add(
            [this](const std::string&, const AdReward& reward, const AdInfo&) {
                Note("REWARDED reward " + std::to_string(reward.amount));
            });
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    void StartSdk(const AdSimulation& simulation = {}) {
        AdMediation::SetSimulation(simulation);
        Call([] { AdMediation::Initialize(); });
        RunSeconds(simulation.initializeSeconds);
        ASSERT_TRUE(AdMediation::isInitialized());
    }

    // Runs a request the way game code would, flagging the time inside it.
    template <class Request>
    void Call(Request&& request) {
        insideCall_ = true;
        request();
        insideCall_ = false;
    }

    void Note(const std::string& line) {
        EXPECT_FALSE(insideCall_) << line << " was delivered inside the caller's call";
        log.push_back(line);
    }

    void Subscribe(const std::string& format, AdCallbacks& events) {
        events.OnAdLoaded.Add(
            [this, format](const std::string&, const AdInfo&) { Note(format + " loaded"); });
        events.OnAdLoadFailed.Add([this, format](const std::string&, const AdError& error) {
            Note(format + " load failed " + std::to_string(static_cast<int>(error.code)));
        });
        events.OnAdDisplayed.Add(
            [this, format](const std::string&, const AdInfo&) { Note(format + " displayed"); });
        events.OnAdDisplayFailed.Add(
            [this, format](const std::string&, const AdError& error, const AdInfo&) {
                Note(format + " display failed " + std::to_string(static_cast<int>(error.code)));
            });
        events.OnAdHidden.Add(
            [this, format](const std::string&, const AdInfo&) { Note(format + " hidden"); });
        events.OnAdRevenuePaid.Add([this, format](const std::string&, const AdInfo& info) {
            Note(format + " revenue " + info.adFormat);
        });
    }

    std::vector<std::string> log;

private:
    bool insideCall_ = false;
};

TEST_F(AdMediationTest, InitialisationIsReportedLaterWithItsConfiguration) {
    std::vector<SdkConfiguration> configurations;
    AdMediation::OnSdkInitialized().Add(
        [&](const SdkConfiguration& configuration) { configurations.push_back(configuration); });
    AdSimulation simulation;
    simulation.initializeSeconds = 0.5f;
    simulation.countryCode = "DE";
    AdMediation::SetSimulation(simulation);

    AdMediation::Initialize();
    EXPECT_TRUE(configurations.empty());
    RunSeconds(0.4f);
    EXPECT_TRUE(configurations.empty());
    RunSeconds(0.2f);

    ASSERT_EQ(configurations.size(), 1u);
    EXPECT_TRUE(configurations[0].isSuccessfullyInitialized);
    EXPECT_EQ(configurations[0].countryCode, "DE");
    EXPECT_TRUE(AdMediation::isInitialized());
}

TEST_F(AdMediationTest, NoKeyNoInitialisation) {
    int raised = 0;
    AdMediation::OnSdkInitialized().Add([&](const SdkConfiguration&) { ++raised; });
    AdMediation::SetSdkKey("");
    AdMediation::Initialize();
    RunSeconds(2.0f);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(AdMediation::isInitialized());
}

// One scripted visit of a full-screen unit, and every callback it must give.
struct AdPathCase {
    std::string name;
    AdFormat format;
    float fillRate;
    float displayFailureRate;
    RewardTiming rewardTiming;
    std::vector<std::string> script;  // "load", "show", "wait <s>", "close"
    std::vector<std::string> expected;
};

TEST_F(AdMediationTest, EveryCallbackPathFollowsTheSimulatorSettings) {
    const std::vector<AdPathCase> cases = {
        {"loaded",
         AdFormat::Interstitial,
         1,
         0,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1"},
         {"INTER loaded"}},
        {"load failed",
         AdFormat::Interstitial,
         0,
         0,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1"},
         {"INTER load failed 204"}},
        {"retry after a failure",
         AdFormat::Rewarded,
         0,
         0,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1", "fill", "load", "wait 1.1"},
         {"REWARDED load failed 204", "REWARDED loaded"}},
        {"show before load",
         AdFormat::Interstitial,
         1,
         0,
         RewardTiming::BeforeHidden,
         {"show", "wait 0.1"},
         {"INTER display failed -24"}},
        {"display failed",
         AdFormat::Interstitial,
         1,
         1,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1", "show", "wait 0.1"},
         {"INTER loaded", "INTER display failed -23"}},
        {"interstitial hidden",
         AdFormat::Interstitial,
         1,
         0,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1", "show", "wait 5.1", "close", "wait 0.1"},
         {"INTER loaded", "INTER displayed", "INTER revenue INTER", "INTER hidden"}},
        {"reward before hidden",
         AdFormat::Rewarded,
         1,
         0,
         RewardTiming::BeforeHidden,
         {"load", "wait 1.1", "show", "wait 15.1", "close", "wait 0.1"},
         {"REWARDED loaded", "REWARDED displayed", "REWARDED revenue REWARDED", "REWARDED reward 1",
          "REWARDED hidden"}},
        {"reward after hidden",
         AdFormat::Rewarded,
         1,
         0,
         RewardTiming::AfterHidden,
         {"load", "wait 1.1", "show", "wait 15.1", "close", "wait 0.1"},
         {"REWARDED loaded", "REWARDED displayed", "REWARDED revenue REWARDED", "REWARDED hidden",
          "REWARDED reward 1"}},
        {"rewarded closed early pays nothing",
         AdFormat::Rewarded,
         1,
         0,
         RewardTiming::AfterHidden,
         {"load", "wait 1.1", "show", "wait 3", "close", "wait 20"},
         {"REWARDED loaded", "REWARDED displayed", "REWARDED revenue REWARDED", "REWARDED hidden"}},
    };
    for (const AdPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        log.clear();
        AdSimulation simulation;
        simulation.fillRate = c.fillRate;
        simulation.displayFailureRate = c.displayFailureRate;
        simulation.rewardTiming = c.rewardTiming;
        StartSdk(simulation);
        const std::string unit = c.format == AdFormat::Rewarded ? kRewarded : kInter;
        for (const std::string& step : c.script) {
            if (step == "load") {
                Call([&] {
                    c.format == AdFormat::Rewarded ? AdMediation::LoadRewardedAd(unit)
                                                   : AdMediation::LoadInterstitial(unit);
                });
            } else if (step == "show") {
                Call([&] {
                    c.format == AdFormat::Rewarded ? AdMediation::ShowRewardedAd(unit)
                                                   : AdMediation::ShowInterstitial(unit);
                });
            } else if (step == "close") {
                bool closed = false;
                Call([&] { closed = AdMediation::CloseShownAd(); });
                EXPECT_TRUE(closed);
            } else if (step == "fill") {
                simulation.fillRate = 1;
                AdMediation::SetSimulation(simulation);
            } else {
                RunSeconds(std::stof(step.substr(5)));
            }
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(AdMediation::shownAd().has_value());
    }
}

TEST_F(AdMediationTest, AShownAdIsConsumedAndReadyOnlyAfterTheNextLoad) {
    StartSdk();
    AdMediation::LoadInterstitial(kInter);
    EXPECT_FALSE(AdMediation::IsInterstitialReady(kInter));
    RunSeconds(1.1f);
    EXPECT_TRUE(AdMediation::IsInterstitialReady(kInter));
    EXPECT_FALSE(AdMediation::IsRewardedAdReady(kInter)) << "formats keep separate units";

    AdMediation::ShowInterstitial(kInter);
    EXPECT_FALSE(AdMediation::IsInterstitialReady(kInter));
    RunSeconds(5.1f);
    AdMediation::CloseShownAd();
    RunSeconds(0.1f);
    EXPECT_FALSE(AdMediation::IsInterstitialReady(kInter));
    AdMediation::LoadInterstitial(kInter);
    RunSeconds(1.1f);
    EXPECT_TRUE(AdMediation::IsInterstitialReady(kInter));
}

TEST_F(AdMediationTest, AnInterstitialOffersItsCloseControlOnlyAfterTheCountdown) {
    StartSdk();
    AdMediation::LoadInterstitial(kInter);
    RunSeconds(1.1f);
    AdMediation::ShowInterstitial(kInter, "level_end");
    RunSeconds(2.0f);

    std::optional<ShownAd> shown = AdMediation::shownAd();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->adUnitId, kInter);
    EXPECT_EQ(shown->placement, "level_end");
    EXPECT_NEAR(shown->secondsLeft, 3.0f, 0.05f);
    EXPECT_FALSE(shown->closable);
    EXPECT_FALSE(AdMediation::CloseShownAd());

    RunSeconds(3.1f);
    shown = AdMediation::shownAd();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->closable);
    EXPECT_TRUE(AdMediation::CloseShownAd());
    EXPECT_FALSE(AdMediation::shownAd().has_value());
    EXPECT_FALSE(AdMediation::CloseShownAd());
}

TEST_F(AdMediationTest, CallbacksKeepComingWhileTheGameIsPausedByTimeScale) {
    StartSdk();
    Time::SetTimeScale(0.0f);
    AdMediation::LoadRewardedAd(kRewarded);
    RunSeconds(1.1f);
    EXPECT_EQ(log, std::vector<std::string>{"REWARDED loaded"});
}

TEST_F(AdMediationTest, ASecondAdCannotCoverTheOneOnScreen) {
    StartSdk();
    AdMediation::LoadInterstitial(kInter);
    AdMediation::LoadRewardedAd(kRewarded);
    RunSeconds(1.1f);
    log.clear();
    AdMediation::ShowRewardedAd(kRewarded);
    AdMediation::ShowInterstitial(kInter);
    RunSeconds(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"REWARDED displayed", "REWARDED revenue REWARDED",
                                             "INTER display failed -25"}));
    EXPECT_EQ(AdMediation::shownAd()->format, AdFormat::Rewarded);
    EXPECT_TRUE(AdMediation::IsInterstitialReady(kInter)) << "the refused ad stays loaded";
}

TEST_F(AdMediationTest, AutomaticCloseEndsAdsInUnattendedRuns) {
    AdSimulation simulation;
    simulation.autoCloseSeconds = 1.0f;
    StartSdk(simulation);
    AdMediation::LoadRewardedAd(kRewarded);
    RunSeconds(1.1f);
    AdMediation::ShowRewardedAd(kRewarded);
    RunSeconds(15.1f + 1.1f);
    EXPECT_FALSE(AdMediation::shownAd().has_value());
    EXPECT_EQ(log.back(), "REWARDED hidden");
}

TEST_F(AdMediationTest, LoadsBeforeInitialisationFail) {
    AdMediation::LoadInterstitial(kInter);
    RunSeconds(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"INTER load failed -1"});
}

std::vector<bool> FillOutcomes(std::uint32_t seed) {
    Runtime::Reset();
    AdMediation::SetSdkKey("key");
    AdSimulation simulation;
    simulation.fillRate = 0.5f;
    simulation.seed = seed;
    AdMediation::SetSimulation(simulation);
    AdMediation::Initialize();
    RunSeconds(simulation.initializeSeconds);
    std::vector<bool> outcomes;
    AdMediation::interstitialEvents().OnAdLoaded.Add(
        [&](const std::string&, const AdInfo&) { outcomes.push_back(true); });
    AdMediation::interstitialEvents().OnAdLoadFailed.Add(
        [&](const std::string&, const AdError&) { outcomes.push_back(false); });
    for (int i = 0; i < 32; ++i) {
        AdMediation::LoadInterstitial("unit" + std::to_string(i));
    }
    RunSeconds(1.1f);
    return outcomes;
}

TEST(AdMediationSeed, TheSameSeedGivesTheSameFills) {
    const std::vector<bool> first = FillOutcomes(7);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(FillOutcomes(7), first);
    EXPECT_NE(FillOutcomes(8), first);
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_GT(filled, 4);
    EXPECT_LT(filled, 28);
    Runtime::Reset();
}

TEST_F(AdMediationTest, BannerShowHideAndDestroy) {
    StartSdk();
    AdMediation::CreateBanner(kBanner, BannerPosition::BottomCenter);
    AdMediation::ShowBanner(kBanner);
    EXPECT_FALSE(AdMediation::isBannerVisible(kBanner)) << "no ad yet";
    RunSeconds(1.1f);
    EXPECT_TRUE(AdMediation::isBannerVisible(kBanner));
    EXPECT_EQ(AdMediation::bannerPosition(kBanner), BannerPosition::BottomCenter);
    EXPECT_EQ(AdMediation::visibleBanners(), std::vector<std::string>{kBanner});

    AdMediation::HideBanner(kBanner);
    EXPECT_FALSE(AdMediation::isBannerVisible(kBanner));
    AdMediation::ShowBanner(kBanner);
    EXPECT_TRUE(AdMediation::isBannerVisible(kBanner));
    AdMediation::DestroyBanner(kBanner);
    EXPECT_FALSE(AdMediation::isBannerVisible(kBanner));
    EXPECT_FALSE(AdMediation::bannerPosition(kBanner).has_value());
    AdMediation::ShowBanner(kBanner);
    RunSeconds(0.1f);
    EXPECT_FALSE(AdMediation::isBannerVisible(kBanner));

    // Revenue is paid once per showing of a filled banner, and never for
    // a destroyed one.
    EXPECT_EQ(log, (std::vector<std::string>{"BANNER loaded", "BANNER revenue BANNER"}));
}

TEST_F(AdMediationTest, AnUnfilledBannerTriesAgain) {
    AdSimulation simulation;
    simulation.fillRate = 0.0f;
    simulation.bannerRetrySeconds = 10.0f;
    StartSdk(simulation);
    AdMediation::CreateBanner(kBanner, BannerPosition::TopCenter);
    RunSeconds(1.1f);
    EXPECT_EQ(log, std::vector<std::string>{"BANNER load failed 204"});

    simulation.fillRate = 1.0f;
    AdMediation::SetSimulation(simulation);
    RunSeconds(9.0f);
    EXPECT_EQ(log.size(), 1u);
    RunSeconds(1.0f);
    EXPECT_EQ(log.back(), "BANNER loaded");
}

TEST_F(AdMediationTest, OutOfRangeSettingsAreClamped) {
    AdSimulation simulation;
    simulation.fillRate = 3.0f;
    simulation.displayFailureRate = -1.0f;
    simulation.loadSeconds = -5.0f;
    AdMediation::SetSimulation(simulation);
    EXPECT_EQ(AdMediation::simulation().fillRate, 1.0f);
    EXPECT_EQ(AdMediation::simulation().displayFailureRate, 0.0f);
    EXPECT_EQ(AdMediation::simulation().loadSeconds, 0.0f);
}

TEST_F(AdMediationTest, RequestsAreRecordedAndClearedByAReset) {
    AdMediation::SetHasUserConsent(true);
    AdMediation::SetDoNotSell(false);
    StartSdk();
    AdMediation::LoadInterstitial(kInter);
    EXPECT_TRUE(AdMediation::hasUserConsent());
    std::vector<std::string> methods;
    for (const AdMediationCall& call : AdMediation::calls()) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"SetHasUserConsent(true)", "SetDoNotSell(false)",
                                                 "Initialize", "LoadInterstitial"}));
    EXPECT_EQ(AdMediation::calls().back().adUnitId, kInter);

    Runtime::Reset();
    EXPECT_TRUE(AdMediation::calls().empty());
    EXPECT_FALSE(AdMediation::isInitialized());
    EXPECT_FALSE(AdMediation::hasUserConsent());
    EXPECT_TRUE(AdMediation::interstitialEvents().OnAdLoaded.empty());
}

}  // namespace
