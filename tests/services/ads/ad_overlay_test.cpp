#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/ad_overlay.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

// The overlay as a player meets it, headless: found by its objects and
// pressed through the event system like a finger would.
class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->usesInput = false;
        AdMediation::SetSdkKey("key");
        AdMediation::Initialize();
        RunSeconds(AdMediation::simulation().initializeSeconds);
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    void ShowLoaded(AdFormat format) {
        if (format == AdFormat::Rewarded) {
            AdMediation::LoadRewardedAd("rv");
            RunSeconds(1.1f);
            AdMediation::ShowRewardedAd("rv");
        } else {
            AdMediation::LoadInterstitial("is");
            RunSeconds(1.1f);
            AdMediation::ShowInterstitial("is");
        }
        PlayerLoop::RunFrame();
    }

    EventSystem* events = nullptr;
};

TEST_F(AdOverlayTest, TheInterstitialCountsDownThenItsCloseControlEndsIt) {
    int hidden = 0;
    AdMediation::interstitialEvents().OnAdHidden.Add(
        [&](const std::string&, const AdInfo&) { ++hidden; });
    ShowLoaded(AdFormat::Interstitial);
    AdOverlay* overlay = AdOverlay::instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->fullscreenShown());
    EXPECT_EQ(overlay->countdownText()->text, "Close in 5");
    EXPECT_FALSE(overlay->closeButton()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(events->IsPointerOverGameObject({Screen::width() * 0.5f, Screen::height() * 0.5f}))
        << "the ad covers the game";

    RunSeconds(5.0f);
    ASSERT_TRUE(overlay->closeButton()->gameObject()->activeInHierarchy());
    TapOn(*events, *overlay->closeButton());
    PlayerLoop::RunFrame();
    EXPECT_FALSE(AdMediation::shownAd().has_value());
    EXPECT_FALSE(overlay->fullscreenShown());
    EXPECT_EQ(hidden, 1);
}

TEST_F(AdOverlayTest, ARewardedVideoClosedEarlyPaysNothing) {
    int rewards = 0;
    AdMediation::rewardedEvents().OnAdReceivedReward.Add(
        [&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    ShowLoaded(AdFormat::Rewarded);
    AdOverlay* overlay = AdOverlay::instance();
    ASSERT_TRUE(overlay->closeButton()->gameObject()->activeInHierarchy())
        << "a rewarded video may be left at any time";
    EXPECT_EQ(overlay->countdownText()->text, "Reward in 15");
    RunSeconds(3.0f);
    TapOn(*events, *overlay->closeButton());
    RunSeconds(20.0f);
    EXPECT_FALSE(overlay->fullscreenShown());
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdOverlayTest, TheBannerStripSitsAtItsEdgeWhileShown) {
    struct Case {
        BannerPosition position;
        bool top;
    };
    for (const Case& c :
         {Case{BannerPosition::BottomCenter, false}, Case{BannerPosition::TopLeft, true}}) {
        SCOPED_TRACE(c.top ? "top" : "bottom");
        SetUp();
        AdMediation::CreateBanner("bn", c.position);
        AdMediation::ShowBanner("bn");
        RunSeconds(1.1f);
        AdOverlay* overlay = AdOverlay::instance();
        ASSERT_TRUE(overlay->bannerShown());
        Canvas::ForceUpdateCanvases();
        const Rect area = overlay->bannerRect()->worldRect();
        EXPECT_NEAR(area.width, static_cast<float>(Screen::width()), 1.0f);
        if (c.top) {
            EXPECT_NEAR(area.yMax(), static_cast<float>(Screen::height()), 1.0f);
        } else {
            EXPECT_NEAR(area.y, 0.0f, 1.0f);
        }
        AdMediation::HideBanner("bn");
        PlayerLoop::RunFrame();
        EXPECT_FALSE(overlay->bannerShown());
    }
}

}  // namespace
