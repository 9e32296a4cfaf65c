/*
 * Checks the order, timing and side effects of the ad, event tracking and revenue code against
 * simulated SDKs. A test usually sets a simulation, starts mediation, prepares the manager with
 * settings and initialises the ad types it wants, in that order, then advances deterministic time.
 * Results are read from the captured log, the SDKs' own records and the manager's state. That
 * state is static and shared, so the fixture resets the runtime around each test, and table tests
 * rebuild the fixture for each case. A derived fixture adds the audio ads that follow
 * interstitials.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/publisher_sdk/ad_revenue_sender.h"
#include "game/publisher_sdk/ads_manager.h"
#include "game/publisher_sdk/audio_ad.h"
#include "game/publisher_sdk/audio_ad_anchor.h"
#include "game/publisher_sdk/event_tracker.h"
#include "game/publisher_sdk/fullscreen_ad_pause.h"
#include "game/publisher_sdk/interstitial.h"
#include "services/ads/ad_mediation.h"
#include "services/attribution/attribution_sdk.h"
#include "services/audio_ads/audio_ad_sdk.h"
#include "services/billboard/billboard_ad_sdk.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace Kestrel;

namespace {

// The ad orchestration against the simulated mediation SDK, in
// deterministic time, with every log line kept.
class PublisherSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        // Time advances by a fixed step per frame, so the waits below give the same result on each
        // run.
        Time::SetDeterministic(true);
        capture_ = LogCapture::Install();
        AdMediation::SetSdkKey("test-key");
    }
    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
    }

    // Short unit ids that the tests can name again, such as "bn" for the banner. Billboard ads do
    // not start by themselves here; tests that want billboard or audio ads add the keys.
    static AdSettings Settings() {
        AdSettings settings;
        settings.AOS_IS_AdUnitID = "is";
        settings.AOS_RV_AdUnitID = "rv";
        settings.AOS_BN_AdUnitID = "bn";
        settings.initializeBillboardAdsOnAwake = false;
        return settings;
    }

    // The simulation is set before the SDK starts, and time then runs for exactly the start-up
    // duration it gives. A failed ASSERT returns from this helper alone, not from the test that
    // called it.
    void StartMediation(const AdSimulation& simulation = {}) {
        AdMediation::SetSimulation(simulation);
        AdMediation::Initialize();
        RunSeconds(simulation.initializeSeconds);
        ASSERT_TRUE(AdMediation::isInitialized());
    }

    std::vector<std::string> LinesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const LogCapture::Line& line : capture_->lines()) {
            // A case-sensitive match anywhere in the message; matches keep the order in which they
            // were logged.
            if (line.message.find(part) != std::string::npos) found.push_back(line.message);
        }
        return found;
    }

    static std::vector<std::string> AttributionEvents() {
        std::vector<std::string> names;
        for (const AttributionRecord& record : AttributionSdk::records()) {
            if (record.kind == "event") names.push_back(record.name);
        }
        return names;
    }

    // Shows an interstitial and closes it as the player does, once the
    // close control appears.
    static void WatchInterstitial() {
        // The caller must have let the interval between interstitials pass, otherwise the show is
        // refused. The ad then runs for its full simulated length, because the close is expected
        // to succeed only from then on, and the last 0.1 s lets the closing take effect.
        ASSERT_TRUE(AdsManager::ShowInterstitial());
        RunSeconds(AdMediation::simulation().interstitialSeconds);
        ASSERT_TRUE(AdMediation::CloseShownAd());
        RunSeconds(0.1f);
    }

    // Replaced by each SetUp, so a case that restarts the fixture counts only its own log lines.
    std::shared_ptr<LogCapture> capture_;
};

TEST_F(PublisherSdkTest, TheCreationSequenceFollowsItsOrderWithAPauseAfterEachUnitMade) {
    struct Case {
        const char* name;
        AdInitializationOrder order;
        // False clears the banner's unit id, which makes the sequence skip that step.
        bool bannerId;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"default order",
         AdInitializationOrder::Banner_Inter_Reward,
         true,
         {"[TRELLIS] First Ad type: CreateBanner", "[TRELLIS] Second Ad Type: CreateInterstitial",
          "[TRELLIS] Third Ad Type: CreateRewarded"}},
        {"rewarded first",
         AdInitializationOrder::Reward_Banner_Inter,
         true,
         {"[TRELLIS] First Ad type: CreateRewarded", "[TRELLIS] Second Ad Type: CreateBanner",
          "[TRELLIS] Third Ad Type: CreateInterstitial"}},
        // A skipped step takes no place and no pause.
        {"banner without an id",
         AdInitializationOrder::Banner_Inter_Reward,
         false,
         {"[TRELLIS] Second Ad Type: CreateInterstitial",
          "[TRELLIS] Third Ad Type: CreateRewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartMediation();
        AdSettings settings = Settings();
        settings.adInitializationOrder = c.order;
        // Cleared before PrepareManager, which is handed the settings.
        if (!c.bannerId) settings.AOS_BN_AdUnitID.clear();
        AdsManager::PrepareManager(settings);
        AdsManager::Initialize(AdType::All);
        // The first step logs "Ad type" and the later ones "Ad Type", so both spellings are
        // counted. With the banner skipped the count is still 1: the interstitial is made at once,
        // under the second step's wording.
        EXPECT_EQ(LinesWith("Ad type: ").size() + LinesWith("Ad Type: ").size(), 1u)
            << "only the first unit is made before the first pause";
        // Still inside the first pause, so no second unit may have appeared.
        RunSeconds(1.9f);
        EXPECT_EQ(LinesWith("Ad Type: ").size() + LinesWith("Ad type: ").size(), 1u);
        // Brings the total to 6.1 s, by which time the whole sequence must have finished.
        RunSeconds(4.2f);
        // The first step's line goes in front, then the others in log order. When the first step
        // is skipped this list starts empty and the result has two entries.
        std::vector<std::string> made = LinesWith("Ad type: ");
        for (const std::string& line : LinesWith("Ad Type: ")) made.push_back(line);
        EXPECT_EQ(made, c.expected);
        EXPECT_EQ(LinesWith("[TRELLIS] Skipping banner initialization").size(),
                  c.bannerId ? 0u : 1u);
        EXPECT_TRUE(AdsManager::isInitializationFinished());
    }
}

TEST_F(PublisherSdkTest, NoAdsCreatesOnlyTheRewardedUnitAndNoAudioAd) {
    StartMediation();
    AdSettings settings = Settings();
    settings.audioAdAPIKey_Android = "audio";
    // A callback rather than a flag; here it answers that ads are off.
    settings.IsNoAds = [] { return true; };
    AdsManager::PrepareManager(settings);
    AdsManager::Initialize(AdType::All);
    // Longer than the 6.1 s in which a full sequence finishes, so a missing unit was left out and
    // is not merely late.
    RunSeconds(10.0f);
    EXPECT_EQ(AdsManager::rewarded() != nullptr, true);
    EXPECT_EQ(AdsManager::interstitial(), nullptr);
    EXPECT_EQ(AdsManager::banner(), nullptr);
    EXPECT_EQ(AdsManager::audioAd(), nullptr);
    EXPECT_EQ(LinesWith("Ad type: ").size() + LinesWith("Ad Type: ").size(), 1u);
    EXPECT_EQ(LinesWith("CreateRewarded").size(), 1u);
    EXPECT_FALSE(AdsManager::ShowAudioAd());
}

TEST_F(PublisherSdkTest, AnInterstitialWaitsItsIntervalFromTheEndOfTheLastFullscreenAd) {
    StartMediation();
    AdsManager::PrepareManager(Settings());
    // Without a banner in the set, the sequence makes just these two units.
    AdsManager::Initialize(AdType::Interstitial | AdType::Rewarded);
    // The first interstitial may show once the interval has passed since
    // the start.
    RunSeconds(31.0f);
    WatchInterstitial();
    RunSeconds(10.0f);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    const std::vector<std::string> waits = LinesWith("Please wait ");
    ASSERT_EQ(waits.size(), 1u);
    // The interval is 30 s. The ad closed 0.1 s before WatchInterstitial returned and 10 s have
    // passed since, so about 19.9 s remain. The whole-second part is compared, which leaves room
    // for frame rounding.
    EXPECT_NE(waits.front().find("Please wait 19."), std::string::npos) << waits.front();
    EXPECT_FALSE(FullscreenAdPause::paused());

    // A rewarded video closed restarts the interval too.
    RunSeconds(25.0f);
    ASSERT_TRUE(AdsManager::ShowRewarded([] {}));
    RunSeconds(1.0f);
    ASSERT_TRUE(AdMediation::CloseShownAd());
    RunSeconds(5.0f);
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    const std::string wait = LinesWith("Please wait ").back();
    // "Please wait " is 12 characters long, so the substring starts at the number, and stof stops
    // at the first character after it.
    const float seconds = std::stof(wait.substr(wait.find("Please wait ") + 12));
    // 5 s after the rewarded video closed, 30 - 5 = 25 s remain; had the interval not restarted,
    // the earlier interstitial would have allowed a show by now.
    EXPECT_NEAR(seconds, 25.0f, 0.1f) << wait;
    // 5 + 25.5 = 30.5 s since the close, just past the interval.
    RunSeconds(25.5f);
    EXPECT_TRUE(AdsManager::ShowInterstitial());
}

TEST_F(PublisherSdkTest, FailedLoadsRetryAfterGrowingDelaysUpTo250SecondsAndASuccessResets) {
    AdSimulation simulation;
    // No load is ever filled, and each one fails without taking time, so the gaps between attempts
    // consist of the retry delays alone.
    simulation.fillRate = 0.0f;
    simulation.loadSeconds = 0.0f;
    StartMediation(simulation);
    AdSettings settings = Settings();
    AdsManager::PrepareManager(settings);
    AdsManager::Initialize(AdType::Interstitial);
    RunSeconds(0.5f);
    float waited = 0.0f;
    for (int failure = 1; failure <= 12; ++failure) {
        // The delay grows by 25 s per failure and stops growing at the tenth: the 3rd waits 75 s,
        // the 10th 250 s, the 12th still 250 s.
        const float delay = static_cast<float>(std::min(failure, 10)) * 25.0f;
        SCOPED_TRACE("failure " + std::to_string(failure));
        // The counter itself stops at 10, which is what keeps the delay at its limit.
        EXPECT_EQ(AdsManager::interstitial()->retryAttempt(), std::min(failure, 10));
        RunSeconds(delay);
        waited += delay;
    }
    std::vector<std::string> delays;
    for (const std::string& line : LinesWith("retrying in ")) {
        delays.push_back(line.substr(line.find("retrying in ")));
    }
    // At least 12, since the retry due at the end of the last wait may already have failed and
    // logged a 13th line.
    ASSERT_GE(delays.size(), 12u);
    EXPECT_EQ(delays[0], "retrying in 25 seconds");
    // Indexes count from zero: entry 3 is the fourth failure, 4 * 25 = 100, and entry 10 is the
    // eleventh, the first one held at the limit.
    EXPECT_EQ(delays[3], "retrying in 100 seconds");
    EXPECT_EQ(delays[10], "retrying in 250 seconds");
    EXPECT_EQ(delays[11], "retrying in 250 seconds");

    simulation.fillRate = 1.0f;
    AdMediation::SetSimulation(simulation);
    // A retry is already pending with a delay of up to 250 s; 251 s outlasts it, so one load runs
    // under the new fill rate.
    RunSeconds(251.0f);
    EXPECT_EQ(AdsManager::interstitial()->retryAttempt(), 0);
    EXPECT_TRUE(AdsManager::interstitial()->IsReady());
}

TEST_F(PublisherSdkTest, ShowBannerBeforeItExistsShowsItOnceMade) {
    StartMediation();
    AdsManager::PrepareManager(Settings());
    // Called before Initialize, so no banner exists yet. The call logs a line, and the request
    // must also be remembered until the banner is made.
    AdsManager::ShowBanner();
    EXPECT_EQ(LinesWith("ShowBanner is called but banner ad is not created").size(), 1u);
    AdsManager::Initialize(AdType::All);
    RunSeconds(3.0f);
    EXPECT_TRUE(AdMediation::isBannerVisible("bn"));
}

TEST_F(PublisherSdkTest, DisableAllDisposesBannerRewardedInterstitialInThatOrder) {
    StartMediation();
    AdsManager::PrepareManager(Settings());
    AdsManager::Initialize(AdType::All);
    // Past the end of the creation sequence, so there are three units to dispose of.
    RunSeconds(7.0f);
    AdsManager::DisableAdType(AdType::All);
    EXPECT_EQ(LinesWith("[TRELLIS] Disposing "),
              (std::vector<std::string>{"[TRELLIS] Disposing Banner Ad",
                                        "[TRELLIS] Disposing Rewarded Ad",
                                        "[TRELLIS] Disposing Interstitial Ad"}));
    // A disposed interstitial is reported as not created, the same as one that was never made.
    EXPECT_FALSE(AdsManager::ShowInterstitial());
    EXPECT_EQ(LinesWith("ShowInterstitial is called but interstitial ad is not created").size(),
              1u);
    // Zero is the empty set of ad type flags: disabling also takes the types out of the active
    // set.
    EXPECT_EQ(AdsManager::activeAdTypes(), static_cast<AdType>(0));
}

TEST_F(PublisherSdkTest, AHandlerOfOnBeforeRewardedRunsBeforeInterstitialsToo) {
    StartMediation();
    AdsManager::PrepareManager(Settings());
    AdsManager::Initialize(AdType::Interstitial);
    int before = 0;
    // Interstitials have no handler of their own here; the one watched below must raise the count
    // exactly once.
    AdsManager::OnBeforeRewarded().Add([&before] { ++before; });
    RunSeconds(31.0f);
    WatchInterstitial();
    EXPECT_EQ(before, 1);
}

TEST_F(PublisherSdkTest, NoShowPathLeavesTheGamePaused) {
    struct Case {
        const char* name;
        // 1 makes every display fail, 0 none.
        float displayFailureRate;
        bool rewarded;
    };
    const std::vector<Case> cases = {
        {"interstitial that fails to display", 1.0f, false},
        {"interstitial watched and closed", 0.0f, false},
        {"rewarded closed before its reward", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdSimulation simulation;
        simulation.displayFailureRate = c.displayFailureRate;
        StartMediation(simulation);
        // Pausing is a separate listener that has to be installed again after each fixture
        // restart, and before the ad is shown.
        FullscreenAdPause::Install();
        AdsManager::PrepareManager(Settings());
        AdsManager::Initialize(AdType::Interstitial | AdType::Rewarded);
        RunSeconds(31.0f);
        // Gives a known value to return to, so the final check can tell a restored scale from one
        // left at 0.
        Time::SetTimeScale(1.0f);
        const bool shown =
            c.rewarded ? AdsManager::ShowRewarded([] {}) : AdsManager::ShowInterstitial();
        ASSERT_TRUE(shown);
        // The pause begins within the show call itself, before another frame runs. The ad that
        // will fail to display pauses as well, and its failure has to lift the pause.
        EXPECT_TRUE(FullscreenAdPause::paused());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The rewarded video is left after 2 s, before its reward; an interstitial gets 6 s to
        // play or to fail.
        RunSeconds(c.rewarded ? 2.0f : 6.0f);
        // The result is not checked, because after a failed display there may be no ad to close.
        AdMediation::CloseShownAd();
        RunSeconds(0.1f);
        EXPECT_FALSE(FullscreenAdPause::paused());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(PublisherSdkTest, OnlyStages10To30ReachAttributionWhateverTheTrackerState) {
    struct Case {
        int stage;
        bool initialized;
        std::vector<std::string> events;
        const char* line;
    };
    // The attribution event and the log line are independent. Stage 20 is sent though the tracker
    // is not initialised, while 40 and -10 are logged as cleared but send nothing. 10 shows that
    // the lower bound is included.
    const std::vector<Case> cases = {
        {20, false, {"Stage20"}, "[TRELLIS] Event Tracker is NOT initialized!"},
        {40, true, {}, "[TRELLIS] Default Event Tracker: Cleared Stage 40"},
        {10, true, {"Stage10"}, "[TRELLIS] Default Event Tracker: Cleared Stage 10"},
        {-10, true, {}, "[TRELLIS] Default Event Tracker: Cleared Stage -10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        TearDown();
        SetUp();
        if (c.initialized) EventTracker::Initialize();
        EventTracker::ClearStage(c.stage);
        EXPECT_EQ(AttributionEvents(), c.events);
        EXPECT_EQ(LinesWith(c.line).size(), 1u);
    }
}

TEST_F(PublisherSdkTest, ACustomEventListsItsParametersOneALine) {
    EventTracker::Initialize();
    // The repeat changes nothing but the log, where it leaves one line.
    EventTracker::Initialize();
    EXPECT_EQ(LinesWith("[TRELLIS] Event Tracker is already initialized!").size(), 1u);
    // "b" stands before "a" on purpose: the expected text keeps the given order, so a sorted
    // listing would fail.
    const EventParameters parameters = {{"b", "2"}, {"a", "1"}};
    EventTracker::LogCustomEvent("bought", &parameters);
    // Null stands for no parameters and selects the other wording.
    EventTracker::LogCustomEvent("opened", nullptr);
    EXPECT_EQ(LinesWith("bought").front(),
              "[TRELLIS] Default Event Tracker: bought logged with parameters: \nb : 2\na : 1\n");
    EXPECT_EQ(LinesWith("opened").front(),
              "[TRELLIS] Default Event Tracker: opened logged without any parameters");
}

TEST_F(PublisherSdkTest, BillboardAdsStartOnceOnACameraAndRefuseNone) {
    struct Case {
        const char* name;
        bool onAwake;
        std::string key;
        // The expected result of the first start by hand, which is not the same as whether the ads
        // run.
        bool started;
        bool running;
    };
    // In the first case the ads already run, so the start by hand is refused. In the last the
    // start is accepted, yet without a key nothing runs.
    const std::vector<Case> cases = {
        {"started by the initialisation", true, "billboard", false, true},
        {"started by the game", false, "billboard", true, true},
        {"without a key", false, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartMediation();
        AdSettings settings = Settings();
        settings.initializeBillboardAdsOnAwake = c.onAwake;
        settings.billboardAdsApiKey_Android = c.key;
        // The accessor returns a reference, so consent is assigned through it. It is set before
        // the manager is prepared, since in the first case the initialisation starts the billboard
        // ads.
        AdsManager::HAS_USER_CONSENT() = true;
        AdsManager::PrepareManager(settings);
        AdsManager::Initialize(AdType::All);
        // Lets the initialisation finish first, including the automatic start of the first case,
        // so the calls below meet its final state.
        RunSeconds(7.0f);
        GameObject* holder = GameObject::Create("Billboard camera");
        Camera* camera = holder->AddComponent<Camera>();
        EXPECT_EQ(AdsManager::InitializeBillboardAds(camera), c.started);
        EXPECT_FALSE(AdsManager::InitializeBillboardAds(camera)) << "a second start is refused";
        EXPECT_EQ(BillboardAdSdk::isRunning(), c.running);
        // Consent was given: user data is not restricted.
        if (c.running) {
            EXPECT_FALSE(BillboardAdSdk::restrictsUserDataCollection());
        }
        // A null camera is refused with one log line, whether or not the ads are running.
        AdsManager::ChangeBillboardAdsCamera(nullptr);
        EXPECT_EQ(LinesWith("the change is refused").size(), 1u);
        AdsManager::ChangeBillboardAdsCamera(camera);
        if (c.running) {
            EXPECT_EQ(BillboardAdSdk::mainCamera(), camera);
        }
    }
}

TEST_F(PublisherSdkTest, TheFifthAndTenthRevenueEventsOfAFormatAreMarked) {
    AdInfo rewarded{"rv", "REWARDED", "net", "", 0.02};
    AdInfo inter{"is", "INTER", "net", "", 0.01};
    // The ten rewarded events reach both marks; the six interstitial events pass the fifth and
    // stop short of the tenth. The formats are counted apart, otherwise the interstitials would
    // continue from 10.
    for (int i = 0; i < 10; ++i) AdRevenueSender::SendAdData("rv", rewarded);
    for (int i = 0; i < 6; ++i) AdRevenueSender::SendAdData("is", inter);
    EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"RV_5", "RV_10", "IS_5"}));
    EXPECT_EQ(AdRevenueSender::RV_COUNT(), 10);
    // The counters are static, so the runtime reset has to clear them or they would carry over
    // into the next test.
    Runtime::Reset();
    EXPECT_EQ(AdRevenueSender::RV_COUNT(), 0);
}

}  // namespace

namespace {

// Interstitials watched one after another, each as soon as the interval
// allows; the audio ads the SDK played by itself after which of them.
class AudioAdTest : public PublisherSdkTest {
protected:
    // Returns the 1-based numbers of the interstitials that were followed by an audio ad. The
    // audio simulation is set before anything starts, and only interstitials are initialised, so
    // no other fullscreen ad moves the interval.
    std::vector<int> AudioAdsAfterInterstitials(int every, float audioSeconds, int interstitials) {
        AudioAdSimulation audio;
        audio.adSeconds = audioSeconds;
        AudioAdSdk::SetSimulation(audio);
        StartMediation();
        AdSettings settings = Settings();
        settings.audioAdAPIKey_Android = "audio";
        settings.storeID = "store";
        settings.playAudioAdEveryNthInterstitial = every;
        AdsManager::PrepareManager(settings);
        AdsManager::Initialize(AdType::Interstitial);
        std::vector<int> after;
        for (int shown = 1; shown <= interstitials; ++shown) {
            // Just over the 30 s interval, so each interstitial may show. A round therefore lasts
            // a little more than 31 s, which the busy case below depends on.
            RunSeconds(31.0f);
            const std::size_t before = ShowAdCalls();
            WatchInterstitial();
            // A higher count means that closing this interstitial asked the SDK for an audio ad.
            if (ShowAdCalls() > before) after.push_back(shown);
        }
        return after;
    }

    static std::size_t ShowAdCalls() {
        std::size_t count = 0;
        // The comparison adds 1 or 0. Calls made by hand count too, so the helper compares two
        // readings around a single interstitial.
        for (const AudioAdCall& call : AudioAdSdk::calls()) count += call.method == "ShowAd";
        return count;
    }
};

TEST_F(AudioAdTest, TheAudioAdFollowsThe1stThenEveryNthInterstitialAndRetriesAtTheNext) {
    struct Case {
        const char* name;
        int every;
        // How long a simulated audio ad plays, and so how long it can block the next.
        float audioSeconds;
        std::vector<int> after;
    };
    // With every = 2 the ad is due at 1, 3 and 5. If it lasts 90 s, the one from the 1st is still
    // playing at the 3rd, two rounds later. By the 4th, over 93 s have passed and it plays; the
    // next is then due at the 6th, so the 5th gets none. Zero turns the automatic show off.
    const std::vector<Case> cases = {
        {"every 2nd", 2, 5.0f, {1, 3, 5}},
        // Still playing at the 3rd (it lasts 90 s): the 4th tries again.
        {"busy at the 3rd", 2, 90.0f, {1, 4}},
        {"every 1st", 1, 5.0f, {1, 2, 3, 4, 5}},
        {"off", 0, 5.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(AudioAdsAfterInterstitials(c.every, c.audioSeconds, 5), c.after);
        // A show by hand warns only while the automatic show is on.
        RunSeconds(80.0f);
        // The warnings are counted before and after the call, so the check concerns this one show
        // by hand.
        const std::size_t warnings = LinesWith("do you really want to show it by hand").size();
        AdsManager::ShowAudioAd();
        EXPECT_EQ(LinesWith("do you really want to show it by hand").size() - warnings,
                  c.every > 0 ? 1u : 0u);
    }
}

TEST_F(AudioAdTest, AnAnchorMadeBeforeTheSdkIsReadyLinksTheLogoOnceItIs) {
    StartMediation();
    AdSettings settings = Settings();
    settings.audioAdAPIKey_Android = "audio";
    AdsManager::PrepareManager(settings);
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    // The anchor's element lies under a canvas and has a RectTransform, which is the object the
    // logo is linked to below.
    GameObject* element = GameObject::Create<RectTransform>("Logo place", canvas->transform());
    auto* anchor = element->AddComponent<AudioAdAnchor>();
    anchor->_anchor = AudioLogoAnchor::BottomRight;
    // Gives the anchor time to act while no audio ad exists; it has to stay on its object and keep
    // trying.
    PlayerLoop::RunFrames(2);
    EXPECT_NE(element->GetComponent<AudioAdAnchor>(), nullptr) << "it waits for the SDK";
    // No ad types are asked for, yet the audio ad is still set up, because it depends on its key
    // and not on these flags.
    AdsManager::Initialize(static_cast<AdType>(0));
    RunSeconds(3.0f);
    ASSERT_NE(AdsManager::audioAd(), nullptr);
    const std::optional<AudioLogoPlacement> placement =
        AudioAdSdk::logoPlacement(AdsManager::audioAd()->adUnit());
    // Stops the test here when no logo was placed, since the lines below read through the
    // optional.
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->linkedRect.get(), element->transformAs<RectTransform>());
    EXPECT_EQ(placement->anchor, AudioLogoAnchor::BottomRight);
    // The component removes itself once the logo is linked, while its object stays as the logo's
    // place.
    EXPECT_EQ(element->GetComponent<AudioAdAnchor>(), nullptr) << "it acts once";
}

}  // namespace
