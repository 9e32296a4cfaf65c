#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/audio_ads/audio_ad_sdk.h"
#include "services/audio_ads/audio_logo_view.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

class AudioLogoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        unit = AudioAdSdk::CreateAudioLogoAd();
        AudioAdSdk::Initialize("audio-key", "store-id");
        RunSeconds(1.6f);
        ASSERT_TRUE(unit.IsAdAvailable());
    }
    void TearDown() override { Runtime::Reset(); }

    Rect LogoOnScreen() {
        unit.ShowAd();
        PlayerLoop::RunFrame();
        AudioLogoView* view = AudioLogoView::instance();
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(view->shown());
        Canvas::ForceUpdateCanvases();
        return view->logoRect()->worldRect();
    }

    AudioLogoAd unit;
};

TEST_F(AudioLogoViewTest, ScreenPlacementCountsInwardsFromTheAnchor) {
    struct Case {
        AudioLogoAnchor anchor;
        float expectedX;  // left edge, screen pixels
        float expectedY;  // bottom edge
    };
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const std::vector<Case> cases = {
        {AudioLogoAnchor::TopLeft, 10, h - 150 - 64},
        {AudioLogoAnchor::BottomRight, w - 10 - 64, 150},
        {AudioLogoAnchor::Center, w * 0.5f + 10 - 32, h * 0.5f - 150 - 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        SetUp();
        unit.SetLogo(c.anchor, 10, 150, 64);
        const Rect logo = LogoOnScreen();
        EXPECT_NEAR(logo.width, 64.0f, 0.5f);
        EXPECT_NEAR(logo.x, c.expectedX, 0.5f);
        EXPECT_NEAR(logo.y, c.expectedY, 0.5f);
    }
}

TEST_F(AudioLogoViewTest, ALinkedLogoSitsOnItsElementAndGoesWhenTheAdEnds) {
    GameObject* canvasObject = GameObject::Create<RectTransform>("Hud");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    auto* slot = static_cast<RectTransform*>(
        GameObject::Create<RectTransform>("slot", canvasObject->transform())->transform());
    slot->SetAnchors({0, 0}, {0, 0});
    slot->SetPivot({0, 0});
    slot->SetSizeDelta({200, 200});
    slot->SetAnchoredPosition({100, 300});
    unit.LinkLogoToRectTransform(AudioLogoAnchor::TopRight, slot, canvas);

    const Rect logo = LogoOnScreen();
    Canvas::ForceUpdateCanvases();
    const Rect area = slot->worldRect();
    EXPECT_NEAR(logo.xMax(), area.xMax(), 0.5f);
    EXPECT_NEAR(logo.yMax(), area.yMax(), 0.5f);

    RunSeconds(AudioAdSdk::simulation().adSeconds + 0.1f);
    EXPECT_FALSE(AudioLogoView::instance()->shown());
}

}  // namespace
