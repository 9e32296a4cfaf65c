/*
 * Loads the real game scene and samples the scale of its named UI objects frame by frame, checking
 * when each motion starts, how far it goes and where it settles. The fixture fixes the time step
 * before the scene loads, so a frame count stands for an exact time. Each test finds its objects
 * by name under the canvas, activates a panel or button, then alternates between running a frame
 * and reading a scale. Warnings are captured from before the scene is built, and a test passes
 * only if none were logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene as it is built, for the small motions its screens carry:
// the result card's items popping in and the stage buttons' pulse.
class ScreenMotionTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // The loaded scene is to run without the base fixture's save object, so that object goes
        // first. The pointer is cleared because it would otherwise dangle.
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        Time::SetDeterministic(true, kFrame);
        Screen::SetSize(540, 960);
        // Installed before the scenes are registered and loaded, so warnings raised while building
        // them count too.
        warnings_ = LogCapture::Install(LogType::Warning);
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }

    // Hidden ones too: the screens wait hidden until their moment.
    static GameObject& Named(const std::string& name) {
        GameObject* canvas = GameObject::Find("Canvas");
        EXPECT_NE(canvas, nullptr);
        for (Transform* part : canvas->GetComponentsInChildren<Transform>(true)) {
            if (part->gameObject()->name == name) return *part->gameObject();
        }
        // A missing name fails the test but still returns a valid object, so the caller's
        // reference can be used and the remaining checks run.
        ADD_FAILURE() << "no " << name;
        return *canvas;
    }
    std::shared_ptr<LogCapture> warnings_;
};

TEST_F(ScreenMotionTest, TheEndCardsItemsPopInAfterTheCardEachTimeItShows) {
    struct Item {
        const char* name;
        // When it starts to grow, after the card shows, and how small it is
        // until then.
        float popsAt;
        float from;
    };
    struct Case {
        const char* panel;
        std::vector<Item> items;
    };
    const Case cases[] = {
        // Continue is offered while the stars are given, after the score.
        {"ResultPanel",
         {{"Score", 0.25f, 0.0f}, {"ContinueBtn", 1.1f, 0.0f}, {"ContinueBtnShadow", 1.1f, 0.0f}}},
        // The free-play card's choices take a press from the first frame.
        {"CustomDesignCompletedPanel",
         {{"NextLevelBtn", 0.0f, 0.85f},
          {"NextLevelBtnShadow", 0.0f, 0.85f},
          {"DesignAgainBtn", 0.12f, 0.85f}}},
    };
    for (const Case& c : cases) {
        GameObject& panel = Named(c.panel);
        // The second showing starts with items left at full size by the first, so it proves that
        // showing the card resets them.
        for (int showing = 0; showing < 2; ++showing) {
            panel.SetActive(true);
            std::vector<float> largest(c.items.size(), 0.0f);
            // Frames 0 to 96 cover 1.6 s, enough for the latest item, at 1.1 s, to pop and settle.
            // The scale is read before the frame runs, so frame 0 sees the state left by SetActive
            // alone.
            for (int frame = 0; frame <= 96; ++frame) {
                const float shownFor = static_cast<float>(frame) * kFrame;
                for (std::size_t i = 0; i < c.items.size(); ++i) {
                    SCOPED_TRACE(::testing::Message() << c.panel << " showing " << showing << " "
                                                      << c.items[i].name << " at " << shownFor);
                    const float scale = Named(c.items[i].name).transform()->localScale().x;
                    // The margin keeps rounding from applying the exact check to the starting
                    // frame itself. For 0.25 s that is frame 15, where growth may already have
                    // begun.
                    if (shownFor < c.items[i].popsAt - 1e-4f) {
                        EXPECT_EQ(scale, c.items[i].from);
                    }
                    EXPECT_GE(scale, c.items[i].from);
                    largest[i] = std::max(largest[i], scale);
                }
                PlayerLoop::RunFrames(1);
            }
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                SCOPED_TRACE(::testing::Message()
                             << c.panel << " showing " << showing << " " << c.items[i].name);
                EXPECT_GT(largest[i], 1.05f) << "no pop past full size";
                EXPECT_EQ(Named(c.items[i].name).transform()->localScale(), Vector3::one());
            }
            panel.SetActive(false);
            PlayerLoop::RunFrames(1);
        }
    }
    EXPECT_TRUE(warnings_->empty()) << warnings_->text();
}

TEST_F(ScreenMotionTest, ContinueBreathesOnceTheStarsAreGivenUntilTheCardCloses) {
    GameObject& panel = Named("ResultPanel");
    Transform* continueBtn = Named("ContinueBtn").transform();
    panel.SetActive(true);
    PlayerLoop::RunFrames(static_cast<int>(2.1f / kFrame));
    EXPECT_EQ(continueBtn->localScale(), Vector3::one()) << "settled before it breathes";
    // Both seeds lie outside the expected 1.0 to 1.05, so the first sample replaces them.
    float smallest = 2.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        PlayerLoop::RunFrames(1);
        smallest = std::min(smallest, continueBtn->localScale().x);
        largest = std::max(largest, continueBtn->localScale().x);
    }
    EXPECT_NEAR(smallest, 1.0f, 1e-3f);
    EXPECT_NEAR(largest, 1.05f, 1e-3f);
    // Closed mid-breath, it stops where it is; shown again, it pops in anew.
    panel.SetActive(false);
    PlayerLoop::RunFrames(30);
    panel.SetActive(true);
    // No frame runs between showing and this check, so the reset to zero has to happen during
    // activation.
    EXPECT_EQ(continueBtn->localScale().x, 0.0f);
    EXPECT_TRUE(warnings_->empty()) << warnings_->text();
}

TEST_F(ScreenMotionTest, TheStageButtonsBreatheOnceShown) {
    for (const char* name : {"DeformBtn", "CleanBtn", "FinishBtn"}) {
        SCOPED_TRACE(name);
        GameObject& button = Named(name);
        // An object is active in the scene only if all its ancestors are, so the whole chain up to
        // the root is switched on.
        for (Transform* up = button.transform(); up != nullptr; up = up->parent()) {
            up->gameObject()->SetActive(true);
        }
        float smallest = 2.0f;
        float largest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            PlayerLoop::RunFrames(1);
            smallest = std::min(smallest, button.transform()->localScale().x);
            largest = std::max(largest, button.transform()->localScale().x);
        }
        // The tolerance allows for frames that fall just beside the turning points of the pulse.
        EXPECT_NEAR(smallest, 1.0f, 0.01f);
        EXPECT_NEAR(largest, 1.08f, 0.01f);
    }
    EXPECT_TRUE(warnings_->empty()) << warnings_->text();
}

}  // namespace
}  // namespace level_flow_test
