/*
 * Plays ads in the real game scene under simulated failures and checks that the level carries on
 * afterwards. Each case reloads the scene, sets how the mediation SDK behaves, waits for it to
 * initialise and then asks for an ad. Two seconds later the time scale must be what it was before
 * the request, and time and frames must advance with no fullscreen ad over them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/level_flow/game_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/publisher_sdk/ads_manager.h"
#include "game/publisher_sdk/fullscreen_ad_pause.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/ad_overlay.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;

namespace {

// The real game scene with the publisher SDK started by the engine, as in
// the game: the ads' failures must never leave the level paused.
class GameSceneAdsTest : public level_flow_test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // The save object held by the base fixture is destroyed at once, before the real scene
        // loads, and the pointer is cleared with it.
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }

    static void RunRealSeconds(float seconds) {
        // The cast drops a fraction of a frame and the extra frame makes up for it: at a step of
        // 0.25, 2 seconds give 8 + 1 = 9 frames.
        PlayerLoop::RunFrames(static_cast<int>(seconds / Time::deterministicStep()) + 1);
    }

    // The level goes on: game time and frames advance, nothing covers it.
    static void ExpectRunning() {
        const int frames = Time::frameCount();
        const float time = Time::time();
        PlayerLoop::RunFrames(30);
        EXPECT_EQ(Time::frameCount(), frames + 30);
        EXPECT_GT(Time::time(), time);
        EXPECT_FALSE(Kestrel::FullscreenAdPause::paused());
        const AdOverlay* overlay = AdOverlay::instance();
        EXPECT_TRUE(overlay == nullptr || !overlay->fullscreenShown());
    }
};

TEST_F(GameSceneAdsTest, AFailedOrShortenedAdLeavesTheLevelRunning) {
    struct Case {
        const char* name;
        AdSimulation simulation;
        bool rewarded;
        bool shows;
    };
    AdSimulation failing;
    failing.displayFailureRate = 1.0f;
    AdSimulation leftEarly;
    leftEarly.earlyCloseSeconds = 1.0f;
    AdSimulation empty;
    empty.fillRate = 0.0f;
    const std::vector<Case> cases = {
        {"interstitial that fails to display", failing, false, true},
        {"interstitial closed early", leftEarly, false, true},
        {"rewarded video that never loads", empty, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case tears down the previous state
        // before building its own; the framework tears down the last.
        TearDown();
        SetUp();
        AdMediation::SetSimulation(c.simulation);
        RunRealSeconds(32.0f);
        ASSERT_TRUE(AdMediation::isInitialized());
        const float scale = Time::timeScale();
        bool shown = false;
        if (c.rewarded) {
            shown = Kestrel::AdsManager::ShowRewarded([] {});
        } else {
            ASSERT_NE(game::ADManagerKestrel::Instance.get(), nullptr);
            game::ADManagerKestrel::Instance->ShowInterstitial();
            // A request passed on to the SDK counts as shown, even if the display then fails.
            shown = AdMediation::calls().back().method == "ShowInterstitial";
        }
        EXPECT_EQ(shown, c.shows);
        RunRealSeconds(2.0f);
        EXPECT_EQ(Time::timeScale(), scale);
        ExpectRunning();
    }
}

}  // namespace
